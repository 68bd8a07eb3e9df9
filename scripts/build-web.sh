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
# Debian's emscripten finds its JavaScript optimiser among Debian's node modules, and wants a
# cache it may write to: the shipped one is read-only, so a copy is made once.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
if [ -z "${EM_CACHE:-}" ]; then
  EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/kopflos/emscripten-cache"
  if [ ! -f "$EM_CACHE/sysroot_install.stamp" ]; then
    mkdir -p "$(dirname "$EM_CACHE")"
    rm -rf "$EM_CACHE.partial"
    cp -r /usr/share/emscripten/cache "$EM_CACHE.partial"
    rm -rf "$EM_CACHE"
    mv "$EM_CACHE.partial" "$EM_CACHE"
  fi
fi
export EM_CACHE
emcmake cmake -S . -B "$web" -DCMAKE_BUILD_TYPE=Release -DKOPFLOS_NATIVE_BUILD="$native" >/dev/null
cmake --build "$web" -j "$(nproc 2>/dev/null || echo 2)"
echo "kopflos: $(cd "$web" && pwd)/kopflos.html"
