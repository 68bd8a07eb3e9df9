// A wall clock for the window host that only the test moves: a host's sleep moves it to the
// sleep's end at once, and an event wait to the next thing the test has planned on it.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "host/sdl/wall_clock.h"

namespace sdl_test {

// The window host's time as the test sets it, with actions planned at its moments (a key put
// into SDL's queue, a look at the title), run as the host's waits reach them.
class MovedClock : public host::sdl::WallClock {
 public:
  double seconds() const override { return seconds_.load(); }

  // Sleeps by moving the clock, running the actions on the way; a sleep too short to move it
  // moves it by its smallest step, as a real clock has always moved on by the sleep's end.
  void sleepFor(double seconds) override {
    const double now = this->seconds();
    moveTo(std::max(now + seconds, std::nextafter(now, std::numeric_limits<double>::infinity())));
  }

  // An event in SDL's queue is taken at once; else the clock moves to the timeout's end or the
  // next planned action, whichever is first, and takes what that action queued.
  bool waitForEvent(SDL_Event& event, int timeoutMs) override {
    if (takeQueued(event)) return true;
    const double timeoutEnd = seconds() + timeoutMs / 1000.0;
    moveTo(actions_.empty() ? timeoutEnd : std::min(timeoutEnd, actions_.begin()->first));
    return takeQueued(event);
  }

  // Runs `action` once the clock has moved `delaySeconds` on from now; at once for 0.
  void after(double delaySeconds, std::function<void()> action) {
    if (delaySeconds <= 0) {
      action();
      return;
    }
    actions_.emplace(seconds() + delaySeconds, std::move(action));
  }

  // Drops the actions not run yet.
  void dropActions() { actions_.clear(); }

 private:
  // Whether SDL's queue held an event, taken into `event`.
  static bool takeQueued(SDL_Event& event) {
    SDL_PumpEvents();
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
  }

  // Moves the clock on to `toSeconds`, running each action due on the way at its moment.
  void moveTo(double toSeconds) {
    while (!actions_.empty() && actions_.begin()->first <= toSeconds) {
      auto due = actions_.extract(actions_.begin());
      seconds_.store(std::max(seconds(), due.key()));
      due.mapped()();
    }
    seconds_.store(std::max(seconds(), toSeconds));
  }

  // Read by the audio thread too. It starts far from 0, as a real clock does.
  std::atomic<double> seconds_{1000.0};
  std::multimap<double, std::function<void()>> actions_;  // by the moment each is due
};

}  // namespace sdl_test
