# Sourced by the package's checks: package_runner DEB prints what runs the package's executable on
# this machine: nothing for its own architecture, else qemu's user-mode emulator for its processor.
# shellcheck shell=sh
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
