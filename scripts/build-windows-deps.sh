#!/bin/sh
# Builds the libraries of the Windows cross-build (SDL2, speexdsp and libpng) from Debian's own
# source packages, static for x86_64-w64-mingw32, into PREFIX.
# Usage: scripts/build-windows-deps.sh [PREFIX]   (default: the cache's prefix, see below)
# Adds a deb-src entry for this machine's Debian mirror when there is none (through sudo when not
# root), fetches the sources with apt-get source into the cache, and skips each library already
# built from the same source version. Safe to run again; each run says what it did and how long.
set -eu

cache="${XDG_CACHE_HOME:-$HOME/.cache}/kopflos/windows"
prefix="${1:-$cache/prefix}"
case "$prefix" in /*) ;; *) prefix="$(pwd)/$prefix" ;; esac
sources="$cache/sources"
builds="$cache/build"
host=x86_64-w64-mingw32
toolchain="$(cd "$(dirname "$0")/.." && pwd)/cmake/toolchain-mingw64.cmake"
jobs="${JOBS:-3}"
# Raised when a recipe below changes, so a library built by an older recipe is built again.
recipe=1

# The whole run holds the lock beside the prefix: it writes the prefix, its sources and builds.
. "$(dirname "$0")/lib/cache_lock.sh"
if [ "${KOPFLOS_LOCKED_PREFIX:-}" != "$prefix" ]; then
  KOPFLOS_LOCKED_PREFIX=$prefix with_cache_lock "$prefix" sh "$0" "$@"
  exit
fi

say() { echo "kopflos: $*"; }
fail() { echo "kopflos: $*" >&2; exit 1; }

for tool in $host-gcc-posix $host-g++-posix cmake make dpkg-source wine; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing; run: scripts/install-deps.sh --windows"
done
[ -f /usr/$host/lib/libz.a ] || fail "mingw's zlib is missing; run: scripts/install-deps.sh --windows"

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root="sudo"
else
  as_root="none"
fi

# --- A deb-src entry for the mirror the machine's deb entries use, in the style they use ---------
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
[ -n "$codename" ] || fail "cannot tell this Debian's release from /etc/os-release"
source_list_files() {
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && echo "$file"
  done
}
# Prints this release's entries of TYPE (deb or deb-src) from the files named on stdin, each as a
# deb822 stanza whose type is NEWTYPE; entries switched off (Enabled: no) are left out.
release_entries() {
  type="$1" newtype="$2"
  while read -r file; do
    case "$file" in
      *.sources)
        awk -v type="$type" -v newtype="$newtype" -v release="$codename" '
          function flush() {
            if (types ~ ("(^| )" type "( |$)") && suites ~ ("(^| )" release "(-[a-z]+)?( |$)") &&
                tolower(enabled) != "no") {
              print "Types: " newtype; printf "%s", body; print ""
            }
            types = ""; suites = ""; enabled = ""; body = ""
          }
          /^[ \t]*#/ { next }
          /^[ \t]*$/ { flush(); next }
          /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0; next }
          /^Suites:/ { s = $0; sub(/^Suites:[ \t]*/, "", s); suites = s }
          /^Enabled:/ { e = $0; sub(/^Enabled:[ \t]*/, "", e); enabled = e }
          { body = body $0 "\n" }
          END { flush() }' "$file"
        ;;
      *)
        # One-line style: deb [options] URI SUITE COMPONENTS...
        awk -v type="$type" -v newtype="$newtype" -v release="$codename" '
          $1 == type {
            n = 2; options = ""
            if ($2 ~ /^\[/) { while ($n !~ /\]$/) { options = options " " $n; n++ } options = options " " $n; n++ }
            if ($(n + 1) !~ ("^" release "(-[a-z]+)?$")) next
            comps = ""; for (i = n + 2; i <= NF; i++) comps = comps " " $i
            gsub(/[][]/, "", options)
            print "Types: " newtype; print "URIs: " $n; print "Suites: " $(n + 1)
            print "Components:" comps
            if (options ~ /signed-by=/) { o = options; sub(/.*signed-by=/, "", o); sub(/ .*/, "", o); print "Signed-By: " o }
            print ""
          }' "$file"
        ;;
    esac
  done
}

own_list_base=/etc/apt/sources.list.d/kopflos-deb-src
if [ -n "$(source_list_files | release_entries deb-src deb-src)" ]; then
  say "deb-src: the machine has deb-src entries for $codename already"
else
  entries="$(source_list_files | release_entries deb deb-src)"
  [ -n "$entries" ] || fail "no deb entry for $codename to take the mirror from"
  # The machine's own style: deb822 when its Debian entries are there, else one line each.
  if source_list_files | grep -q '\.sources$' &&
    [ -n "$(source_list_files | grep '\.sources$' | release_entries deb deb)" ]; then
    target="$own_list_base.sources"
    text="# Debian's source packages from the same mirror, for the Windows build's libraries.
$entries"
  else
    target="$own_list_base.list"
    text="# Debian's source packages from the same mirror, for the Windows build's libraries.
$(echo "$entries" | awk '
      function flush() { if (type) print type signed " " uri " " suite " " comps; type = ""; signed = "" }
      /^Types:/ { type = $2 } /^URIs:/ { uri = $2 } /^Suites:/ { suite = $2 }
      /^Signed-By:/ { signed = " [signed-by=" $2 "]" }
      /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
      /^$/ { flush() } END { flush() }')"
  fi
  if [ "$as_root" = "none" ]; then
    echo "kopflos: Debian's source packages need a deb-src entry; as root, write $target with:" >&2
    echo "$text" >&2
    fail "then run: sudo apt-get update, and this script again"
  fi
  say "deb-src: writing $target"
  echo "$text" | $as_root tee "$target" >/dev/null
fi
# The source indices come with one apt-get update, when they are not there yet.
if ! ls /var/lib/apt/lists/*_source_Sources* >/dev/null 2>&1; then
  [ "$as_root" = "none" ] && fail "the source indices are missing; run: sudo apt-get update"
  say "deb-src: apt-get update"
  $as_root apt-get update -q >/dev/null || fail "apt-get update failed"
fi

mkdir -p "$sources" "$builds" "$prefix/stamps"

# --- Fetching and unpacking one source package ------------------------------------------------
# Downloads and unpacks version $2 of source package $1 into $sources/$1-$2; 1 when it cannot.
unpack() {
  tree="$sources/$1-$2"
  log="$tree.log"
  dsc="$(echo "$1_$2" | sed 's/_[0-9]*:/_/').dsc"
  # Unpacked under a temporary name first, so a tree in the cache is always a whole one.
  (cd "$sources" && rm -rf "$tree.new" && apt-get source -q --download-only "$1=$2" &&
    dpkg-source -x "$dsc" "$tree.new") >"$log" 2>&1 && mv "$tree.new" "$tree"
}

# Sets $version (Debian's source version) and $tree (the unpacked, patched source) for the source
# of binary package $1: the version apt would fetch, or when the mirror no longer serves its files
# (a security update's, say), the newest older one it does; only what is missing is downloaded.
fetch() {
  dsc_uri="$(cd "$sources" && apt-get source --print-uris -q "$1" 2>/dev/null | awk -F"'" '/\.dsc'"'"'/ { print $2 }')"
  [ -n "$dsc_uri" ] || fail "apt-get source $1 finds no source package (is deb-src set up?)"
  dsc="$(basename "$dsc_uri" | sed 's/%2[bB]/+/g; s/%3[aA]/:/g')"
  name="${dsc%%_*}"
  wanted="$(apt-cache showsrc "$name" | awk -v want="${dsc#*_}" '
    /^Version:/ { v = $2; w = v; sub(/^[0-9]+:/, "", w); if (w ".dsc" == want) { print v; exit } }')"
  [ -n "$wanted" ] || fail "cannot tell the version of $dsc"
  older="$(apt-cache showsrc "$name" | awk '/^Version:/ { print $2 }' | sort -urV | grep -vxF "$wanted" || true)"
  for version in $wanted $older; do
    tree="$sources/$name-$version"
    if [ -d "$tree" ] || unpack "$name" "$version"; then
      [ "$version" = "$wanted" ] ||
        say "warning: $name $wanted is not on the mirror (see $sources/$name-$wanted.log); using $version"
      return 0
    fi
  done
  fail "apt-get source $1 failed; see $sources/$name-$wanted.log"
}

# Runs "build_NAME" for the source of binary package $2 unless the stamp says it is built.
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }
library() {
  label="$1"
  start="$(now)"
  fetch "$2"
  fetched="$(elapsed "$start")"
  stamp="$prefix/stamps/$label-$version-r$recipe"
  if [ -f "$stamp" ]; then
    say "$label $version: already built in $prefix (${fetched} s to check)"
    return
  fi
  rm -f "$prefix/stamps/$label"-*
  work="$builds/$label"
  rm -rf "$work" && mkdir -p "$work"
  start="$(now)"
  say "$label $version: building (sources ready in ${fetched} s)"
  if ! "build_$label" >"$work.log" 2>&1; then
    tail -n 30 "$work.log" >&2
    fail "$label failed to build; the whole log is $work.log"
  fi
  touch "$stamp"
  say "$label $version: built in $(elapsed "$start") s"
}

cross_cmake() {
  cmake -S "$tree" -B "$work" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKOPFLOS_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
    cmake --build "$work" -j "$jobs" && cmake --install "$work"
}

# --- The recipes ------------------------------------------------------------------------------
build_sdl2() {
  cross_cmake -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON
}
build_speexdsp() {
  # The release's configure script is in the source; only the library, without its examples.
  (cd "$work" && "$tree/configure" --host=$host --prefix="$prefix" --enable-static \
    --disable-shared --disable-examples CC=$host-gcc-posix && make -j "$jobs" && make install)
}
build_libpng() {
  cross_cmake -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY=/usr/$host/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$host/include
}

# The Wine prefix that cmake/toolchain-mingw64.cmake runs the build's programs in, made once here
# so that no two of the programs a build runs at once race each other to make it; under the lock
# beside it, which a run with another PREFIX but the same Wine prefix takes too.
make_wine_prefix() {
  wine_prefix="$(dirname "$prefix")/wine"
  if [ -f "$wine_prefix/system.reg" ]; then
    say "wine prefix: already made in $wine_prefix"
    return
  fi
  wine="$(command -v wine64 || { [ -x /usr/lib/wine/wine64 ] && echo /usr/lib/wine/wine64; } || command -v wine)"
  start="$(now)"
  with_cache_lock "$wine_prefix" sh -c '[ -f "$1/system.reg" ] && exit 0
    WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= "$2" wineboot -i >"$3" 2>&1' \
    sh "$wine_prefix" "$wine" "$builds/wine.log" || fail "wineboot failed; see $builds/wine.log"
  say "wine prefix: made in $wine_prefix in $(elapsed "$start") s"
}

total="$(now)"
say "building the Windows libraries into $prefix"
make_wine_prefix
library sdl2 libsdl2-dev
library speexdsp libspeexdsp-dev
library libpng libpng-dev
say "done in $(elapsed "$total") s; the prefix holds $(du -sh "$prefix" | cut -f1)"
