// What the platform's signal handlers share with the thread that wakes the host.
#pragma once

#include <atomic>

namespace host::sdl {

// The first ending signal that came, or 0; the handlers set it.
extern std::atomic<int> receivedEndSignal;
// Set when the waking thread is to end, before the post that wakes it.
extern std::atomic<bool> endSignalWakerStopping;

// Waits for a handler's post (or the destructor's, to stop the thread).
void waitForEndSignalPost();

}  // namespace host::sdl
