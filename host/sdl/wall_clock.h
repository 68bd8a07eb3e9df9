// The outside time the window host runs on, and its two ways of waiting on that time.
#pragma once

#include <SDL.h>

namespace host::sdl {

// Where the window host reads the time and how it waits: real by default, moved by hand in tests.
class WallClock {
 public:
  virtual ~WallClock() = default;

  // Seconds since a fixed moment, forward only; safe to call from any thread (the audio's too).
  virtual double seconds() const = 0;

  // Sleeps `seconds` to the moment, for the last stretch of a wait timed to it.
  virtual void sleepFor(double seconds) = 0;

  // Waits at most `timeoutMs` (at least 1) for the window system's next event and takes it into
  // `event`; false when none came in that time.
  virtual bool waitForEvent(SDL_Event& event, int timeoutMs) = 0;
};

// The real time: the performance counter, the thread's sleep and the window system's own wait.
WallClock& realWallClock();

}  // namespace host::sdl
