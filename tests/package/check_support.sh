# Sourced by the package's checks, with `here` set to this folder: the game's data files from
# their list, a work folder removed at exit, fail (which counts what failed) and package_runner.
# shellcheck shell=sh disable=SC2034,SC2154
data_files=$(grep -v -e '^#' -e '^$' "$here/../../tools/make-assets/data-files.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# package_runner DEB prints what runs the package's executable on this machine: nothing for its
# own architecture, else qemu's user-mode emulator for its processor.
package_runner() {
  package_arch=$(dpkg-deb -f "$1" Architecture)
  [ "$package_arch" = "$(dpkg --print-architecture)" ] && return 0
  # qemu names the processor as GNU does: arm64 is aarch64.
  package_cpu=$(dpkg-architecture -a "$package_arch" -q DEB_HOST_GNU_CPU 2>/dev/null)
  command -v "qemu-$package_cpu-static" || command -v "qemu-$package_cpu" || {
    echo "no qemu-$package_cpu-static to run an $package_arch package" >&2
    return 1
  }
}
