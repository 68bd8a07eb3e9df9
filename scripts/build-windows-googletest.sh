#!/bin/sh
# Builds GoogleTest for the Windows build's tests from Debian's source (/usr/src/googletest) with
# the mingw toolchain, static, into the Windows libraries' prefix; skipped when its stamp is there.
# Usage: scripts/build-windows-googletest.sh [PREFIX]   (default: the cache's prefix)
set -eu
cache="${XDG_CACHE_HOME:-$HOME/.cache}/kopflos/windows"
prefix="${1:-$cache/prefix}"
case "$prefix" in /*) ;; *) prefix="$(pwd)/$prefix" ;; esac
# Under the lock beside the prefix, which scripts/build-windows-deps.sh holds while it writes there.
. "$(dirname "$0")/lib/cache_lock.sh"
if [ "${KOPFLOS_LOCKED_PREFIX:-}" != "$prefix" ]; then
  KOPFLOS_LOCKED_PREFIX=$prefix with_cache_lock "$prefix" sh "$0" "$@"
  exit
fi
source=/usr/src/googletest
toolchain="$(cd "$(dirname "$0")/.." && pwd)/cmake/toolchain-mingw64.cmake"
jobs="${JOBS:-3}"
# Raised when the recipe below changes, so that a library built by an older one is built again.
recipe=1

[ -f "$source/CMakeLists.txt" ] ||
  { echo "kopflos: $source is missing; run: scripts/install-deps.sh --windows-test" >&2; exit 1; }
version="$(dpkg-query -W -f='${Version}' googletest)"
stamp="$prefix/stamps/googletest-$version-r$recipe"
if [ -f "$stamp" ]; then
  echo "kopflos: googletest $version is built"
  exit 0
fi
echo "kopflos: building googletest $version for Windows"
work="$cache/build/googletest"
rm -rf "$work"
mkdir -p "$prefix/stamps"
log="$work.log"
if ! { cmake -S "$source" -B "$work" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DKOPFLOS_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF &&
  cmake --build "$work" -j "$jobs" && cmake --install "$work"; } >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "kopflos: googletest did not build; the whole log is $log" >&2
  exit 1
fi
rm -f "$prefix/stamps/googletest-"*
touch "$stamp"
