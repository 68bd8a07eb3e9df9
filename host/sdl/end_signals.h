// The signals that ask the window host to end, taken over from SDL so the exit status names them.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <thread>

namespace host::sdl {

// While it lives, SIGINT, SIGTERM and SIGHUP (on Windows SIGINT, SIGTERM and the console's
// close) are noted instead of ending the process at once, and each one wakes the event wait the
// host is in; a signal ignored when it was made stays ignored.
class EndSignals {
 public:
  // Takes the signals over; make it before SDL starts, so SDL installs no handlers of its own.
  EndSignals();
  // Stops waking and gives the signals back as they were; destroy it before SDL shuts down.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // From now on (and at once for a signal that came already), each signal pushes an SDL event,
  // which ends SDL_WaitEvent and SDL_WaitEventTimeout; call once SDL's events are up.
  void startWaking();

  // The first signal that came, or 0.
  int received() const;

 private:
  struct Saved;  // the handlers that were there before, in the platform's own terms
  std::unique_ptr<Saved> saved_;
  std::thread waker_;
};

// "SIGTERM" for SIGTERM, for the messages that tell how a run ended.
std::string signalName(int number);

}  // namespace host::sdl
