#!/bin/sh
# Builds the Debian package DIR/kopflos_VERSION_ARCH.deb (default DIR: build-package) from the
# install tree, with Debian's own build flags for a package: optimised, hardened, then stripped.
# ARCH (default: this machine's) another than this machine's cross-builds through the CMake
# toolchain file for its processor, cmake/toolchain-CPU.cmake.
# Usage: build-package.sh [DIR [ARCH]]
set -eu
cd "$(dirname "$0")/.."
dir=${1:-build-package}
arch=${2:-$(dpkg --print-architecture)}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

cross=""
if [ "$arch" != "$(dpkg --print-architecture)" ]; then
  toolchain=cmake/toolchain-$(dpkg-architecture -a "$arch" -q DEB_HOST_GNU_CPU 2>/dev/null).cmake
  [ -f "$toolchain" ] || { echo "build-package.sh: no $toolchain to build for $arch" >&2; exit 1; }
  cross="-DCMAKE_TOOLCHAIN_FILE=$toolchain"
  # The flags, and dpkg-shlibdeps' libraries and objdump, are then the target's.
  export DEB_HOST_ARCH="$arch"
fi

# What dpkg-buildpackage would pass, every hardening option on.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

# The preset package (CMakePresets.json): games go to /usr/games, as Debian's policy has it; the
# data then stands at /usr/share/kopflos, where the executable looks beside its own folder.
cmake --preset package -B "$dir" ${cross:+"$cross"} \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$dir" -j "$jobs"
rm -f "$dir"/kopflos_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/kopflos_*.deb
