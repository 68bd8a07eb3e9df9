// Wakes the host's event wait from a thread of its own for each ending signal noted.
#include "host/sdl/end_signals.h"

#include <csignal>

#include "host/sdl/end_signal_post.h"
#include "host/sdl/event_wait.h"

namespace host::sdl {

std::atomic<int> receivedEndSignal{0};
std::atomic<bool> endSignalWakerStopping{false};

namespace {

// SDL_PushEvent takes locks, which a handler must not; posting it may, so a thread pushes.
void pushWakeEvents(Uint32 eventType) {
  for (;;) {
    waitForEndSignalPost();
    if (endSignalWakerStopping.load()) return;
    SDL_Event event{};
    event.type = eventType;
    SDL_PushEvent(&event);
    wakeEventWait();
  }
}

}  // namespace

void EndSignals::startWaking() {
  if (waker_.joinable()) return;
  // Event types are never given back, so every host of the process shares one.
  static const Uint32 registered = SDL_RegisterEvents(1);
  const Uint32 eventType =
      registered == static_cast<Uint32>(-1) ? static_cast<Uint32>(SDL_USEREVENT) : registered;
  waker_ = std::thread(pushWakeEvents, eventType);
}

int EndSignals::received() const {
  return receivedEndSignal.load();
}

std::string signalName(int number) {
  switch (number) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
#ifdef SIGHUP  // Windows has no hang-up signal
    case SIGHUP:
      return "SIGHUP";
#endif
    default:
      return "signal " + std::to_string(number);
  }
}

}  // namespace host::sdl
