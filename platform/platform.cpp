// The machine the operations run on, and their state.
#include "platform/platform.h"

#include <stdexcept>

#include "platform/platform_state.h"

// Holds the single state shared by the operations, created on first use; attaching or detaching a
// machine replaces it whole, and theMachine throws while none is attached.
PlatformState& platformState() {
  static PlatformState state;
  return state;
}

void attachMachine(machine::Machine& machine) {
  // The reset comes first because it also clears the machine pointer.
  platformState() = PlatformState{};
  platformState().machine = &machine;
}

void detachMachine() {
  platformState() = PlatformState{};
}

machine::Machine& theMachine() {
  PlatformState& state = platformState();
  if (!state.machine) throw std::logic_error("no machine attached");
  return *state.machine;
}

void noteProgramBusy() {
  platformState().keyReadsOnly = false;
}
