#!/bin/sh
# Builds the Debian package DIR/kopflos_VERSION_ARCH.deb (default DIR: build-package) from the
# install tree, with Debian's own build flags for a package: optimised, hardened, then stripped.
set -eu
cd "$(dirname "$0")/.."
dir=${1:-build-package}
jobs=$(nproc 2>/dev/null || echo 2)

# What dpkg-buildpackage would pass, every hardening option on.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# Games go to /usr/games, as Debian's policy has it; the data then stands at /usr/share/kopflos,
# where the executable looks beside its own folder.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOPFLOS_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$dir" -j "$jobs"
rm -f "$dir"/kopflos_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/kopflos_*.deb
