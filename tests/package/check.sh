#!/bin/sh
# Checks a built package: Debian's lintian and the desktop and AppStream validators pass, it holds
# every file a player's system expects, every document gives the package's version, and it is
# small. Usage: check.sh kopflos_VERSION_ARCH.deb
set -eu
deb=$1
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
screenshots=$source_dir/docs/screenshots
# shellcheck source=tests/package/check_support.sh
. "$here/check_support.sh"

# Overrides, were there any, would carry their reasons in the package itself.
lintian --fail-on error,warning "$deb" ||
  fail "lintian reports an error or a warning"

dpkg-deb -x "$deb" "$work/tree"
tree=$work/tree
version=$(dpkg-deb -f "$deb" Version)

for path in usr/games/kopflos usr/share/applications/kopflos.desktop \
  usr/share/man/man6/kopflos.6.gz \
  usr/share/doc/kopflos/copyright usr/share/doc/kopflos/changelog.gz \
  usr/share/icons/hicolor/scalable/apps/kopflos.svg; do
  [ -f "$tree/$path" ] || fail "the package has no /$path"
done
for file in $data_files; do
  [ -f "$tree/usr/share/kopflos/$file" ] || fail "the package has no /usr/share/kopflos/$file"
done
for side in 16 22 24 32 48 64 128 256; do
  icon=$tree/usr/share/icons/hicolor/${side}x$side/apps/kopflos.png
  size=$(file -b "$icon" 2>/dev/null | sed -n 's/^PNG image data, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')
  [ "$size" = "${side}x$side" ] || fail "the ${side}x$side icon is ${size:-missing}"
done

desktop-file-validate "$tree/usr/share/applications/kopflos.desktop" ||
  fail "desktop-file-validate rejects the desktop entry"
# One metainfo file, named by its component's id.
set -- "$tree"/usr/share/metainfo/*.metainfo.xml
metainfo=$1
if [ $# -ne 1 ] || ! grep -q "<id>$(basename "$metainfo" .metainfo.xml)</id>" "$metainfo"; then
  fail "the package has not one metainfo file named by its id: $*"
fi
# --no-net: the screenshots' addresses are the project's public ones, not reachable from here.
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
for picture in "$screenshots"/*.png; do
  grep -q "/${picture##*/}</image>" "$metainfo" ||
    fail "the metainfo does not show the README's ${picture##*/}"
done

# The version is set once, in CMakeLists.txt: the executable and every document carry it. A
# package for another processor runs under its emulator.
runner=$(package_runner "$deb")
# shellcheck disable=SC2086
[ "$($runner "$tree/usr/games/kopflos" --version)" = "kopflos $version" ] ||
  fail "kopflos --version does not print $version"
zcat "$tree/usr/share/doc/kopflos/changelog.gz" | head -n 1 | grep -q "^kopflos ($version) " ||
  fail "the changelog's latest entry is not $version"
zcat "$tree/usr/share/man/man6/kopflos.6.gz" | head -n 1 | grep -q "\"Kopflos $version\"" ||
  fail "the manual page is not of $version"
grep -q "<release version=\"$version\"" "$metainfo" ||
  fail "the metainfo has no release $version"

deb_bytes=$(stat -c %s "$deb")
installed_bytes=$(du -sb "$tree" | cut -f1)
echo "package: $deb_bytes bytes; installed: $installed_bytes bytes" \
  "(Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB)"
[ "$deb_bytes" -le 2097152 ] || fail "the package is larger than 2 MB"
[ "$installed_bytes" -le 5242880 ] || fail "the installed files take more than 5 MB"

[ "$failures" -eq 0 ] || exit 1
echo "the package passes its checks"
