#!/bin/sh
# Builds the web page, build-web/kopflos.html, with Debian's emscripten, from a native build's
# generated font and data files: scripts/build-web.sh [NATIVE_BUILD [WEB_BUILD]].
set -eu
cd "$(dirname "$0")/.."
native=$(cd "${1:-build}" && pwd)
web=${2:-build-web}
for tool in emcmake em++ node; do
  command -v "$tool" >/dev/null 2>&1 || { echo "kopflos: $tool is missing; run scripts/install-deps.sh --web" >&2; exit 1; }
done
. scripts/lib/cache_lock.sh
# Debian's emscripten finds its JavaScript optimiser among Debian's node modules, and wants a
# cache it may write to: the shipped one is read-only, so a copy is made once, under a lock that
# keeps a second run from copying over it (emscripten locks its own writes into the cache).
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if [ -z "${EM_CACHE:-}" ]; then
  EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/kopflos/emscripten-cache"
  if [ ! -f "$EM_CACHE/sysroot_install.stamp" ]; then
    with_cache_lock "$EM_CACHE" sh -c '
      [ -f "$1/sysroot_install.stamp" ] && exit 0
      rm -rf "$1.partial"
      cp -r /usr/share/emscripten/cache "$1.partial"
      rm -rf "$1"
      mv "$1.partial" "$1"' sh "$EM_CACHE"
  fi
fi
export EM_CACHE
emcmake cmake -S . -B "$web" -DCMAKE_BUILD_TYPE=Release -DKOPFLOS_NATIVE_BUILD="$native" >/dev/null
cmake --build "$web" -j "$(nproc 2>/dev/null || echo 2)"
echo "kopflos: $(cd "$web" && pwd)/kopflos.html"
