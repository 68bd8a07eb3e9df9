// The real wall clock of the window host: SDL's performance counter and the window system's wait.
#include "host/sdl/wall_clock.h"

#include <chrono>
#include <thread>

#include "host/sdl/event_wait.h"

namespace host::sdl {
namespace {

class RealWallClock : public WallClock {
 public:
  double seconds() const override {
    return static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) / ticksPerSecond_;
  }
  void sleepFor(double seconds) override {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  bool waitForEvent(SDL_Event& event, int timeoutMs) override {
    return sdl::waitForEvent(event, timeoutMs);
  }

 private:
  // Counted from the clock's first use, so that the seconds keep their fine steps.
  const Uint64 startTicks_ = SDL_GetPerformanceCounter();
  const double ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
};

}  // namespace

WallClock& realWallClock() {
  static RealWallClock clock;
  return clock;
}

}  // namespace host::sdl
