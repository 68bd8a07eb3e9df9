// Makes SDL use its dummy video and audio drivers, so the tests need no display or sound card.
#pragma once

#include <cstdlib>

#include "testkit/child_process.h"

namespace sdl_test {

// Call before any SDL subsystem starts.
inline void useDummyDrivers() {
  testing_support::setEnvironment("SDL_VIDEODRIVER", "dummy");
  testing_support::setEnvironment("SDL_AUDIODRIVER", "dummy");
}

// A member to declare before the SDL objects of a fixture, so the drivers are chosen first.
struct DummyDrivers {
  DummyDrivers() { useDummyDrivers(); }
};

}  // namespace sdl_test
