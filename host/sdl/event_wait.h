// The host's wait for the window system: until an event comes or a time runs out.
#pragma once

#include <SDL.h>

namespace host::sdl {

// Waits at most `timeoutMs` (at least 1) for the next event and takes it into `event`; false
// when none came in that time.
bool waitForEvent(SDL_Event& event, int timeoutMs);

// Ends a wait of waitForEvent's on another thread, once an event has been pushed to SDL's queue.
void wakeEventWait();

}  // namespace host::sdl
