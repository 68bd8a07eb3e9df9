// The program-wide state behind the platform operations (not for the program itself).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "host/file_closer.h"

namespace machine {
class Machine;
}

// The text cursor and colour, as the display services keep them.
struct TextState {
  int row = 1;
  int column = 1;
  int colour = 15;
};

// A file opened by number, and the offset of its next read.
struct OpenFile {
  std::unique_ptr<std::FILE, host::FileCloser> handle;
  int32_t position = 0;
};

// The highest file number; numbers run from 1.
inline constexpr int highestFileNumber = 255;

// Everything the operations remember between calls; made afresh when a machine is attached, which
// closes every open file.
struct PlatformState {
  machine::Machine* machine = nullptr;
  TextState text;
  uint32_t randomState = 327680;  // the generator's 24-bit state
  double lastPaceSeconds = -1e9;  // host time the last pace ended
  // Whether the program has done nothing since a keyboard read found the buffer empty (every
  // operation but that read clears it through noteProgramBusy): it spins on the keyboard alone.
  bool keyReadsOnly = false;
  std::array<OpenFile, highestFileNumber + 1> files;  // by number; 0 is never used
};

// The one instance.
PlatformState& platformState();
