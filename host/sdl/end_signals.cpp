// Notes the ending signals in a handler and wakes the host's event wait from a thread of its own.
#include "host/sdl/end_signals.h"

#include <semaphore.h>

#include <atomic>
#include <cerrno>

namespace host::sdl {
namespace {

// The handler can reach nothing but these.
std::atomic<int> receivedSignal{0};
std::atomic<bool> wakerStopping{false};
// SDL_PushEvent takes locks, which a handler must not; sem_post it may, so a thread pushes.
sem_t signalArrived;

void onEndSignal(int number) {
  const int savedErrno = errno;
  int none = 0;
  if (!receivedSignal.compare_exchange_strong(none, number)) {
    // A second signal while the first one is acted on: the program may be stuck, so end now.
    signal(number, SIG_DFL);
    raise(number);
  }
  sem_post(&signalArrived);
  errno = savedErrno;
}

void pushWakeEvents(Uint32 eventType) {
  for (;;) {
    while (sem_wait(&signalArrived) != 0 && errno == EINTR) {
    }
    if (wakerStopping.load()) return;
    SDL_Event event{};
    event.type = eventType;
    SDL_PushEvent(&event);
  }
}

}  // namespace

EndSignals::EndSignals() {
  // One semaphore serves every host of the process; it is never destroyed, as a handler on
  // another thread might still post it.
  static const bool semaphoreMade = sem_init(&signalArrived, 0, 0) == 0;
  (void)semaphoreMade;
  while (sem_trywait(&signalArrived) == 0) {
  }
  receivedSignal.store(0);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  for (size_t at = 0; at < taken_.size(); ++at) {
    sigaction(taken_[at], nullptr, &previous_[at]);
    // Ignored when the program came (nohup, a background job's SIGINT): so it stays.
    if (previous_[at].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    // Restarted, so a signal never fails a file read of the program's on its way.
    action.sa_flags = SA_RESTART;
    replaced_[at] = sigaction(taken_[at], &action, nullptr) == 0;
  }
}

EndSignals::~EndSignals() {
  for (size_t at = 0; at < taken_.size(); ++at) {
    if (replaced_[at]) sigaction(taken_[at], &previous_[at], nullptr);
  }
  if (waker_.joinable()) {
    wakerStopping.store(true);
    sem_post(&signalArrived);
    waker_.join();
    wakerStopping.store(false);
  }
}

void EndSignals::startWaking() {
  if (waker_.joinable()) return;
  // Event types are never given back, so every host of the process shares one.
  static const Uint32 registered = SDL_RegisterEvents(1);
  const Uint32 eventType =
      registered == static_cast<Uint32>(-1) ? static_cast<Uint32>(SDL_USEREVENT) : registered;
  waker_ = std::thread(pushWakeEvents, eventType);
}

int EndSignals::received() const {
  return receivedSignal.load();
}

std::string signalName(int number) {
  switch (number) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal " + std::to_string(number);
  }
}

}  // namespace host::sdl
