#!/bin/sh
# Installs the Debian packages that building and playing (or, with --test, testing) Kopflos need,
# only those missing.
# Runs apt-get non-interactively, through sudo when not root; prints the command when it cannot.
set -eu

# The game alone; --test adds the test framework and the virtual X server the window tests use.
packages="g++ make cmake pkg-config libsdl2-dev libspeexdsp-dev libx11-dev libpng-dev zlib1g-dev \
console-setup-linux"
[ "${1:-}" = "--test" ] && packages="$packages googletest libgtest-dev xvfb xauth xdotool"
[ "${1:-}" = "--fuzz" ] && packages="$packages clang libclang-rt-14-dev"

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
  echo "kopflos: install them with:  sudo apt-get update && sudo $command" >&2
  exit 1
fi
echo "kopflos: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$run apt-get update -q >/dev/null || { echo "kopflos: apt-get update failed; run: sudo apt-get update && sudo $command" >&2; exit 1; }
$run $command || { echo "kopflos: could not install; run: sudo $command" >&2; exit 1; }
