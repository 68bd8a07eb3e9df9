// The machine the operations run on, and their state.
#include "platform/platform.h"

#include <stdexcept>

#include "platform/files.h"
#include "platform/platform_state.h"

PlatformState& platformState() {
  static PlatformState state;
  return state;
}

void attachMachine(machine::Machine& machine) {
  closeAllFiles();
  platformState() = PlatformState{};
  platformState().machine = &machine;
}

void detachMachine() {
  closeAllFiles();
  platformState() = PlatformState{};
}

machine::Machine& theMachine() {
  PlatformState& state = platformState();
  if (!state.machine) throw std::logic_error("no machine attached");
  // Every operation on the machine goes through here, so this is where a spin on the keyboard
  // alone is seen to end.
  state.keyReadsOnly = false;
  return *state.machine;
}
