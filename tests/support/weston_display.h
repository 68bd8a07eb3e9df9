// A Wayland desktop for window tests: weston's x11 backend in a window on a virtual X server,
// which gives its clients a seat (weston's headless backend has none, and SDL needs one).
#pragma once

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>

#include "support/window_support.h"

namespace window_support {

// weston on `display`, its socket and runtime folder in `directory`, software-drawn.
class WestonDisplay {
 public:
  WestonDisplay(const VirtualDisplay& display, const fs::path& directory)
      : runtimeDirectory_(directory / "runtime"), logFile_(directory / "weston.txt") {
    fs::create_directories(runtimeDirectory_);
    // Wayland refuses a runtime folder others may read.
    chmod(runtimeDirectory_.c_str(), 0700);
    testing_support::ChildOptions child;
    child.setEnvironment = {"DISPLAY=" + display.name(),
                            "XDG_RUNTIME_DIR=" + runtimeDirectory_.string()};
    child.unsetEnvironment = {"WAYLAND_DISPLAY", "WAYLAND_SOCKET"};
    child.standardError = logFile_;
    weston_.emplace(
        std::vector<std::string>{"weston", "--backend=x11-backend.so", "--socket=" + socketName,
                                 "--width=1280", "--height=1024", "--use-pixman", "--idle-time=0",
                                 "--no-config"},
        child);
    // The socket exists once weston takes clients; its shell is ready soon after.
    const auto giveUp = Clock::now() + patience;
    while (weston_->started() && !weston_->ended() && Clock::now() < giveUp &&
           !fs::exists(socketPath())) {
      std::this_thread::sleep_for(pollInterval);
    }
    ready_ = weston_->started() && !weston_->ended() && fs::exists(socketPath());
  }
  ~WestonDisplay() { weston_->stop(); }
  WestonDisplay(const WestonDisplay&) = delete;
  WestonDisplay& operator=(const WestonDisplay&) = delete;

  // Whether weston took its socket.
  bool ready() const { return ready_; }
  // weston's process id; 0 when it did not start.
  pid_t pid() const { return weston_->id(); }
  // What weston wrote, for a failure's message.
  std::string log() const { return readFile(logFile_); }

  // What a program on this desktop has in its environment, as a Wayland session sets it; the
  // socket is named by its path, so the program needs no runtime folder of weston's.
  std::vector<std::string> clientEnvironment() const {
    std::vector<std::string> environment{"WAYLAND_DISPLAY=" + socketPath().string(),
                                         "SDL_VIDEODRIVER=wayland"};
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's, libdecor's and libwayland's allocations live to the exit, and Mesa's driver is
    // unloaded by then, so their stacks cannot be named in a suppression: leaks go unchecked
    // on this one path, while every other window test still checks them.
    environment.push_back("LSAN_OPTIONS=detect_leaks=0");
#endif
    return environment;
  }

 private:
  static inline const std::string socketName = "wayland-kopflos";
  fs::path socketPath() const {
    return runtimeDirectory_ / socketName;
  }

  fs::path runtimeDirectory_;
  fs::path logFile_;
  std::optional<testing_support::ChildProcess> weston_;
  bool ready_ = false;
};

}  // namespace window_support
