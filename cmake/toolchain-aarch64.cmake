# Cross-builds for 64-bit ARM Linux with Debian's aarch64 compilers against the :arm64 libraries
# installed beside the host's (multiarch); what the build runs, qemu's user-mode emulator runs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KOPFLOS_CROSS_TARGET aarch64-linux-gnu)
# The package's architecture, as Debian names it.
set(KOPFLOS_DEBIAN_ARCHITECTURE arm64)

set(CMAKE_C_COMPILER ${KOPFLOS_CROSS_TARGET}-gcc)
set(CMAKE_CXX_COMPILER ${KOPFLOS_CROSS_TARGET}-g++)
# Multiarch: the target's libraries stand in /usr/lib/aarch64-linux-gnu beside the host's, and the
# cross pkg-config reads only their .pc files; the headers are the same for every architecture.
set(CMAKE_LIBRARY_ARCHITECTURE ${KOPFLOS_CROSS_TARGET})
set(PKG_CONFIG_EXECUTABLE ${KOPFLOS_CROSS_TARGET}-pkg-config CACHE FILEPATH
  "pkg-config for the target's libraries")

# Programs the build runs (the generators, test discovery) run under qemu, which finds the
# target's loader and libraries where multiarch puts them.
find_program(KOPFLOS_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KOPFLOS_QEMU_AARCH64})
