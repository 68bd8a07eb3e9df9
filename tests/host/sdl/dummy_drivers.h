// Makes SDL use its dummy video and audio drivers, so the tests need no display or sound card.
#pragma once

#include <cstdlib>

namespace sdl_test {

// Call before any SDL subsystem starts.
inline void useDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A member to declare before the SDL objects of a fixture, so the drivers are chosen first.
struct DummyDrivers {
  DummyDrivers() { useDummyDrivers(); }
};

}  // namespace sdl_test
