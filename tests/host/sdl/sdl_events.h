// Puts keyboard, window and quit events into SDL's queue, as the window system would, at once or
// from a thread at their times, and takes the key events a host made of them.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <tuple>
#include <vector>

#include "host/host.h"
#include "host/sdl/event_wait.h"
#include "support/clocked_host.h"

namespace sdl_test {

// A key event as (down, keyId, biosWord), which the test framework can compare and print.
using Key = std::tuple<bool, int, uint16_t>;

// The key event of the keyboard key `scancode`.
inline Key key(bool down, SDL_Scancode scancode, uint16_t biosWord) {
  return {down, static_cast<int>(scancode), biosWord};
}

// The keys `host` has gathered by now: a wait brings them to their moment, which lies after the
// moment they came in real time (the machine's clock may lag behind while tests set up).
template <class HostType>
std::vector<Key> takeKeys(testing_support::Clocked<HostType>& host, double waitSeconds = 0.5) {
  host.wait(host.now() + waitSeconds, host::Wait::input);
  host::Input input;
  host.takeDue(input);
  std::vector<Key> keys;
  for (const host::KeyEvent& event : input.keys) {
    keys.push_back({event.down, event.keyId, event.biosWord});
  }
  return keys;
}

// Puts `event` into SDL's queue and wakes the host's wait for it, as the window system's events do.
inline void pushEvent(SDL_Event& event) {
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  host::sdl::wakeEventWait();
}

// Puts a key event into SDL's queue as the keyboard would.
inline void pushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE,
                    Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.sym = sym;
  event.key.keysym.scancode = scancode;
  event.key.keysym.mod = mod;
  pushEvent(event);
}

// Puts a press and release of the key into SDL's queue.
inline void pushStroke(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  pushKey(SDL_KEYDOWN, sym, scancode, mod);
  pushKey(SDL_KEYUP, sym, scancode, mod);
}

// Puts a window event into SDL's queue.
inline void pushWindowEvent(SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(what);
  pushEvent(event);
}

// Puts the quit request of a closed window into SDL's queue.
inline void pushQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  pushEvent(event);
}

// Puts a marker of no meaning to the host into SDL's queue: once the host has taken it, it has
// taken every event queued before it.
inline void pushMarker() {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  pushEvent(event);
}

// Waits, on a thread other than the host's, until the host has taken the marker from SDL's queue
// (it takes the whole queue at once): events that come after it meet the host's state from then.
inline void waitUntilMarkerTaken() {
  while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT) > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Runs `actions` on a thread of their own, each at its time after the start, while the test's
// thread waits in the host.
class Timeline {
 public:
  struct Action {
    int atMilliseconds;
    std::function<void()> run;
  };
  explicit Timeline(std::vector<Action> actions)
      : thread_([actions = std::move(actions), start = std::chrono::steady_clock::now()] {
          for (const Action& action : actions) {
            // Windows' sleeps may end a little early (the libstdc++ of mingw-w64 does not sleep
            // again after them): an action never runs before its moment.
            const auto at = start + std::chrono::milliseconds(action.atMilliseconds);
            while (std::chrono::steady_clock::now() < at) std::this_thread::sleep_until(at);
            action.run();
          }
        }) {}
  ~Timeline() { thread_.join(); }

 private:
  std::thread thread_;
};

}  // namespace sdl_test
