// Notes Ctrl+C, SIGTERM and the console's close, and wakes the host's event wait from a thread.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "host/sdl/end_signal_post.h"
#include "host/sdl/end_signals.h"

namespace host::sdl {
namespace {

// Released by the handlers, which run on threads of their own; the waker pushes the event.
HANDLE signalArrived = nullptr;

void note(int number) {
  int none = 0;
  receivedEndSignal.compare_exchange_strong(none, number);
  ReleaseSemaphore(signalArrived, 1, nullptr);
}

void onEndSignal(int number) {
  // The C runtime puts the default back before a handler runs; the next one is ours again.
  std::signal(number, onEndSignal);
  note(number);
}

// A console closed, or the user logging off: Windows ends the process when this returns, so
// the host is told and given a moment to leave as it would after SIGTERM.
BOOL WINAPI onConsoleEnd(DWORD event) {
  if (event != CTRL_CLOSE_EVENT && event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT) {
    return FALSE;
  }
  note(SIGTERM);
  Sleep(2000);
  return TRUE;
}

}  // namespace

struct EndSignals::Saved {
  void (*previousInt)(int) = SIG_DFL;
  void (*previousTerm)(int) = SIG_DFL;
};

EndSignals::EndSignals() : saved_(std::make_unique<Saved>()) {
  // One semaphore serves every host of the process; a handler may still release it later.
  if (!signalArrived) signalArrived = CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr);
  while (WaitForSingleObject(signalArrived, 0) == WAIT_OBJECT_0) {
  }
  receivedEndSignal.store(0);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  saved_->previousInt = std::signal(SIGINT, onEndSignal);
  saved_->previousTerm = std::signal(SIGTERM, onEndSignal);
  SetConsoleCtrlHandler(onConsoleEnd, TRUE);
}

EndSignals::~EndSignals() {
  SetConsoleCtrlHandler(onConsoleEnd, FALSE);
  std::signal(SIGINT, saved_->previousInt == SIG_ERR ? SIG_DFL : saved_->previousInt);
  std::signal(SIGTERM, saved_->previousTerm == SIG_ERR ? SIG_DFL : saved_->previousTerm);
  if (waker_.joinable()) {
    endSignalWakerStopping.store(true);
    ReleaseSemaphore(signalArrived, 1, nullptr);
    waker_.join();
    endSignalWakerStopping.store(false);
  }
}

void waitForEndSignalPost() {
  WaitForSingleObject(signalArrived, INFINITE);
}

}  // namespace host::sdl
