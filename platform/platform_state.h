// The program-wide state behind the platform operations (not for the program itself).
#pragma once

#include <cstdint>

namespace machine {
class Machine;
}

// The text cursor and colour, as the display services keep them.
struct TextState {
  int row = 1;
  int column = 1;
  int colour = 15;
};

// Everything the operations remember between calls; made afresh when a machine is attached.
struct PlatformState {
  machine::Machine* machine = nullptr;
  TextState text;
  uint32_t randomState = 327680;  // the generator's 24-bit state
  double lastPaceSeconds = -1e9;  // host time the last pace ended
  // Whether the program has done nothing since a keyboard read found the buffer empty (every
  // operation but that read clears it): it spins on the keyboard alone.
  bool keyReadsOnly = false;
};

// The one instance.
PlatformState& platformState();
