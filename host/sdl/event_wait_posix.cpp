// SDL's own wait sleeps on the window system's connection until an event or the time comes.
#include "host/sdl/event_wait.h"

namespace host::sdl {

bool waitForEvent(SDL_Event& event, int timeoutMs) {
  return SDL_WaitEventTimeout(&event, timeoutMs) == 1;
}

// SDL_PushEvent wakes SDL's own wait.
void wakeEventWait() {}

}  // namespace host::sdl
