#!/bin/sh
# Installs the Debian packages that building and playing (or, with --test, testing) Kopflos need,
# only those missing.
# Runs apt-get non-interactively, through sudo when not root; prints the command when it cannot.
set -eu

# The game alone; --test adds the test framework, the virtual X server the window tests use and
# the sound server the window's sound is heard through; --web adds the web build's compiler and
# the browsers its tests run in, with the test tools and the same sound server;
# --package adds what builds the Debian package, --package-test what checks and installs it;
# --package-arm64 and --package-test-arm64 the same for the arm64 package cross-built here;
# --bench adds the virtual X server, xdotool and the PC emulator the window benchmarks run beside,
# and xwd and netpbm for the pictures of the window the documents show.
packages="g++ make cmake pkg-config libsdl2-dev libspeexdsp-dev libx11-dev libpng-dev zlib1g-dev libinih-dev \
console-setup-linux"
case "${1:-}" in --test | --web) packages="$packages googletest libgtest-dev xvfb xauth xdotool" ;; esac
[ "${1:-}" = "--bench" ] && packages="$packages xvfb xauth xdotool dosbox x11-apps netpbm"
# The Wayland window test and bench: weston on the virtual X server, and Mesa's software
# rasteriser, which SDL's Wayland windows draw with where there is no GPU.
case "${1:-}" in --test | --bench) packages="$packages weston libgl1-mesa-dri" ;; esac
# The window test of the frame: openbox frames the window on the virtual X server, and xwininfo
# and xprop (x11-utils) read where the window and its frame lie.
[ "${1:-}" = "--test" ] && packages="$packages openbox x11-utils"
[ "${1:-}" = "--fuzz" ] && packages="$packages clang libclang-rt-14-dev"
# --package-arm64, --package-test-arm64: arm64's cross compilers, its libraries beside this
# machine's (the foreign architecture is added first) and qemu to run what is built for it.
cross=""
case "${1:-}" in --package-arm64 | --package-test-arm64)
  cross=arm64
  set -- "${1%-arm64}"
  packages="$packages crossbuild-essential-arm64 qemu-user-static pkg-config:arm64 libsdl2-dev:arm64 \
libspeexdsp-dev:arm64 libx11-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64 libinih-dev:arm64" ;;
esac
case "${1:-}" in --package | --package-test) packages="$packages dpkg-dev file" ;; esac
[ "${1:-}" = "--package-test" ] && packages="$packages lintian appstream desktop-file-utils"
# The install into a Debian root runs only for this machine's own architecture.
[ "${1:-}" = "--package-test" ] && [ -z "$cross" ] && packages="$packages debootstrap"
# --web: the web build and its tests in Debian's Chromium and Firefox ESR. A Node.js that brings
# its own npm (as NodeSource's does) needs no npm package, and would conflict with Debian's.
if [ "${1:-}" = "--web" ]; then
  packages="$packages emscripten nodejs chromium firefox-esr"
  command -v npm >/dev/null 2>&1 || packages="$packages npm"
fi
# --test, --web, --bench: the tests' private sound server, which the window and the page play to
# and parec records. Where PipeWire serves the desktop's sound, PulseAudio's package would
# compete with it at the next login: there the tests that need the server are skipped, and the
# page's run in Chromium alone.
case "${1:-}" in --test | --web | --bench)
  packages="$packages pulseaudio-utils"
  dpkg-query -W -f='${Status}' pipewire-pulse 2>/dev/null | grep -q "install ok installed" ||
    packages="$packages pulseaudio" ;;
esac
# --windows: the Windows cross-build: mingw-w64's compiler (POSIX threads), Wine to run what it
# builds, mingw's zlib, and what fetches, unpacks and packs Debian's source packages.
[ "${1:-}" = "--windows" ] && packages="$packages g++-mingw-w64-x86-64-posix wine wine64 \
libz-mingw-w64-dev dpkg-dev xz-utils zip"
# --windows-test: the Windows build's tests, beside --windows: GoogleTest's source, which is built
# with the toolchain, and the virtual X server the window test runs on under Wine.
[ "${1:-}" = "--windows-test" ] && packages="$packages googletest xvfb xauth xdotool"

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

command="apt-get install -y -q --no-install-recommends$missing"
if [ "$(id -u)" -eq 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  run="sudo"
else
  echo "kopflos: these packages are missing:$missing" >&2
  echo "kopflos: install them with:  ${cross:+sudo dpkg --add-architecture $cross && }sudo apt-get update && sudo $command" >&2
  exit 1
fi
echo "kopflos: installing$missing"
export DEBIAN_FRONTEND=noninteractive
if [ -n "$cross" ] && ! dpkg --print-foreign-architectures | grep -qx "$cross"; then
  $run dpkg --add-architecture "$cross" ||
    { echo "kopflos: could not add $cross; run: sudo dpkg --add-architecture $cross" >&2; exit 1; }
fi
# Runs apt-get with the given words. Another package manager at work (a fresh machine's own
# updates, a second install) holds its locks: this waits for them, up to ten minutes, and says so.
lock_wait_limit=600
waited=0
apt_get() {
  errors=$(mktemp)
  while :; do
    status=0
    $run apt-get -o DPkg::Lock::Timeout=$((lock_wait_limit - waited)) "$@" 2>"$errors" || status=$?
    if [ "$status" -ne 0 ] && [ "$waited" -lt "$lock_wait_limit" ] &&
      grep -q -e "Could not get lock" -e "Unable to acquire" -e "Unable to lock" "$errors"; then
      [ "$waited" -eq 0 ] && echo "kopflos: another package manager is at work; waiting for it" >&2
      sleep 5
      waited=$((waited + 5))
      continue
    fi
    cat "$errors" >&2
    rm -f "$errors"
    [ "$waited" -gt 0 ] && echo "kopflos: waited $waited s for the package manager's lock" >&2
    return "$status"
  done
}
apt_get update -q >/dev/null || { echo "kopflos: apt-get update failed; run: sudo apt-get update && sudo $command" >&2; exit 1; }
# apt's and dpkg's progress, a line for each step of each package, goes to a log shown only when
# the install fails; their errors and the lock's wait still show.
install_log=$(mktemp)
apt_get install -y -q --no-install-recommends $missing >"$install_log" || {
  tail -n 20 "$install_log"
  echo "kopflos: could not install; run: sudo $command" >&2
  exit 1
}
rm -f "$install_log"
