#!/bin/sh
# Cross-builds the game for 64-bit Windows and puts it in BUILD/kopflos-VERSION-win64.zip:
# kopflos.exe, its data files, a README and the licences of what the executable holds.
# Usage: scripts/build-windows.sh [BUILD]   (default build-windows; the libraries must be built,
# as `make windows` does first)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-windows}
cache="${XDG_CACHE_HOME:-$HOME/.cache}/kopflos/windows"
sources="$cache/sources"
jobs=${JOBS:-2}

# The preset windows (CMakePresets.json): the mingw-w64 toolchain, no tests.
cmake --preset windows -B "$build" >/dev/null
# -O2 as the native build: GCC 12 at -O3 warns of overlapping copies in std::string that are none.
cmake --build "$build" -j "$jobs" --target kopflos
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=kopflos-$version-win64
stage=$build/$name
rm -rf "$stage" "$build/$name.zip"
mkdir -p "$stage/licences"
x86_64-w64-mingw32-strip -o "$stage/kopflos.exe" "$build/kopflos.exe"
for file in $(grep -v -e '^#' -e '^$' tools/make-assets/data-files.txt); do
  cp "$build/$file" "$stage/"
done

# The newest unpacked source tree of a Debian source package in the cache.
source_tree() {
  tree=$(ls -d "$sources/$1"-[0-9]*/ 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$tree" ]; then
    echo "build-windows.sh: no source of $1 in $sources; run scripts/build-windows-deps.sh" >&2
    exit 1
  fi
  echo "${tree%/}"
}
# A licence file for Windows: the library's own licence text, then Debian's copyright file.
licence() {
  out=$stage/licences/$1.txt
  shift
  for part in "$@"; do
    cat "$part"
    printf '\n'
  done | sed 's/$/\r/' >"$out"
}
sdl2=$(source_tree libsdl2)
speexdsp=$(source_tree speexdsp)
libpng=$(source_tree libpng1.6)
licence SDL2 "$sdl2/LICENSE.txt" "$sdl2/debian/copyright"
licence speexdsp "$speexdsp/COPYING" "$speexdsp/debian/copyright"
licence libpng "$libpng/LICENSE" "$libpng/debian/copyright"
licence zlib /usr/share/doc/libz-mingw-w64/copyright
licence mingw-w64-runtime /usr/share/doc/mingw-w64-common/copyright
sed 's/$/\r/' packaging/copyright >"$stage/COPYRIGHT.txt"
# UTF-8 with its byte order mark, which every Notepad takes for UTF-8, for the German letters.
{ printf '\357\273\277'; sed 's/$/\r/' packaging/windows/README.txt; } >"$stage/README.txt"

# The same bytes from the same files: sorted names, one time stamp.
find "$stage" -exec touch -h -d "@${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}" {} +
(cd "$build" && find "$name" -print | LC_ALL=C sort | TZ=UTC zip -q -X -9 -@ "$name.zip")
echo "$build/$name.zip: $(wc -c <"$build/$name.zip") bytes"
