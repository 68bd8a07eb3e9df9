// SDL 2's wait on Windows sets a thread timer and reads messages until it fires: no shorter than
// 10 ms on Windows, and eight round trips to the server under Wine, some 65 times a second while
// the screen moves. The thread's message queue is waited on here instead, and SDL pumps only once
// something has come.
#include <windows.h>

#include <atomic>

#include "host/sdl/event_wait.h"
#include "host/sdl/wall_clock.h"

namespace host::sdl {
namespace {

// How long a quiet wait may go without pumping; SDL's pump also does work of its own, such as
// noticing pads plugged in.
constexpr double quietPumpSeconds = 0.25;

double lastPumpSeconds = 0;  // on the real wall clock, the one this wait serves
// The thread in the wait, or 0: a pushed event does not reach the thread's queue by itself.
std::atomic<DWORD> waitingThread{0};

bool takeQueued(SDL_Event& event) {
  return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

bool pumpAndTake(SDL_Event& event) {
  SDL_PumpEvents();
  lastPumpSeconds = realWallClock().seconds();
  return takeQueued(event);
}

}  // namespace

bool waitForEvent(SDL_Event& event, int timeoutMs) {
  // A pad's state is polled, not sent as messages: SDL's own wait polls it.
  if (SDL_NumJoysticks() > 0) return SDL_WaitEventTimeout(&event, timeoutMs) == 1;
  // Named before the queue is looked at, so an event pushed after the look also wakes the wait.
  waitingThread.store(GetCurrentThreadId());
  if (takeQueued(event)) return true;
  const DWORD woke = MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeoutMs),
                                                 QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  if (woke != WAIT_TIMEOUT || realWallClock().seconds() - lastPumpSeconds >= quietPumpSeconds) {
    return pumpAndTake(event);
  }
  return false;
}

void wakeEventWait() {
  const DWORD thread = waitingThread.load();
  if (thread != 0) PostThreadMessageW(thread, WM_NULL, 0, 0);
}

}  // namespace host::sdl
