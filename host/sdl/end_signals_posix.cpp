// Notes the ending signals in a handler, which posts a semaphore for the waking thread.
#include <semaphore.h>
#include <signal.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "host/sdl/end_signal_post.h"
#include "host/sdl/end_signals.h"

namespace host::sdl {
namespace {

constexpr std::array<int, 3> taken = {SIGINT, SIGTERM, SIGHUP};

// The handler may post it; SDL_PushEvent it must not call.
sem_t signalArrived;

void onEndSignal(int number) {
  const int savedErrno = errno;
  int none = 0;
  if (!receivedEndSignal.compare_exchange_strong(none, number)) {
    // A second signal while the first one is acted on: the program may be stuck, so end now.
    signal(number, SIG_DFL);
    raise(number);
  }
  sem_post(&signalArrived);
  errno = savedErrno;
}

}  // namespace

struct EndSignals::Saved {
  std::array<struct sigaction, taken.size()> previous{};
  std::array<bool, taken.size()> replaced{};
};

EndSignals::EndSignals() : saved_(std::make_unique<Saved>()) {
  // One semaphore serves every host of the process; it is never destroyed, as a handler on
  // another thread might still post it.
  static const bool semaphoreMade = sem_init(&signalArrived, 0, 0) == 0;
  (void)semaphoreMade;
  while (sem_trywait(&signalArrived) == 0) {
  }
  receivedEndSignal.store(0);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  for (size_t at = 0; at < taken.size(); ++at) {
    sigaction(taken[at], nullptr, &saved_->previous[at]);
    // Ignored when the program came (nohup, a background job's SIGINT): so it stays.
    if (saved_->previous[at].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    // Restarted, so a signal never fails a file read of the program's on its way.
    action.sa_flags = SA_RESTART;
    saved_->replaced[at] = sigaction(taken[at], &action, nullptr) == 0;
  }
}

EndSignals::~EndSignals() {
  for (size_t at = 0; at < taken.size(); ++at) {
    if (saved_->replaced[at]) sigaction(taken[at], &saved_->previous[at], nullptr);
  }
  if (waker_.joinable()) {
    endSignalWakerStopping.store(true);
    sem_post(&signalArrived);
    waker_.join();
    endSignalWakerStopping.store(false);
  }
}

void waitForEndSignalPost() {
  while (sem_wait(&signalArrived) != 0 && errno == EINTR) {
  }
}

}  // namespace host::sdl
