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
  machine::Machine* machine = platformState().machine;
  if (!machine) throw std::logic_error("no machine attached");
  return *machine;
}
