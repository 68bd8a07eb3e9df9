// Helpers for tests of the window host on a virtual X server: Xvfb, the program, xdotool.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/compact_transcript.h"
#include "testkit/child_process.h"
#include "testkit/virtual_display.h"

namespace window_support {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline const std::string silentNotice = "kopflos: no audio device";

inline constexpr auto pollInterval = std::chrono::milliseconds(20);
// For one step; the longest, a key held through the intro and the title song until the play
// screen is up, takes some 33 s where the machine keeps its pace, longer where it cannot.
inline constexpr auto patience = std::chrono::seconds(120);

// The whole of `path`; empty if it cannot be read.
inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Whether the transcript at `path` shows `text`: the intro prints a character at a time, so the
// transcript is read in its compact form, one line per text at one place in one colour.
inline bool transcriptShows(const fs::path& path, const std::string& text) {
  return testing_support::compactTranscript(readFile(path)).find(text) != std::string::npos;
}

using testing_support::onPath;
using testing_support::outputOn;
using testing_support::VirtualDisplay;

// `kopflos` with its window host on `display`, in `directory`, without a real audio device unless
// `environment` names an SDL_AUDIODRIVER, with `environment`'s assignments added to this process's
// and the streams in `onBrokenPipe` on a pipe whose reader is gone.
class WindowRun {
 public:
  WindowRun(const VirtualDisplay& display, const fs::path& directory,
            const std::vector<std::string>& options,
            const std::vector<std::string>& environment = {},
            const std::vector<int>& onBrokenPipe = {})
      : display_(display.name()), errorFile_(directory / "stderr.txt") {
    std::vector<std::string> arguments = {KOPFLOS_BINARY, "--data", directory.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<std::string> set = {"DISPLAY=" + display_};
    const bool namesAudioDriver =
        std::any_of(environment.begin(), environment.end(),
                    [](const std::string& entry) { return entry.starts_with("SDL_AUDIODRIVER="); });
    if (!namesAudioDriver) set.push_back("SDL_AUDIODRIVER=dummy");
    set.insert(set.end(), environment.begin(), environment.end());
    // Under the sanitizers LeakSanitizer looks at the run too, with CTest's LSAN_OPTIONS naming
    // the one leak of SDL's (tests/lsan_suppressions.txt).
    testing_support::ChildOptions child;
    child.setEnvironment = set;
    child.unsetEnvironment = {"SDL_VIDEODRIVER", "XAUTHORITY", "BLASTER"};
    child.standardError = errorFile_;
    child.onBrokenPipe = onBrokenPipe;
    child_.emplace(arguments, child);
  }
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // The program's process id; 0 when it did not start.
  pid_t pid() const { return child_->id(); }
  std::string standardError() const { return readFile(errorFile_); }

  // Whether the program has ended (it is then reaped).
  bool ended() { return !child_->started() || child_->ended(); }

  // The id of the program's window, once it is shown; empty if the program ended first or no
  // window came.
  std::string windowId() {
    const auto giveUp = Clock::now() + patience;
    while (Clock::now() < giveUp && !ended()) {
      const std::string found =
          commandOutput("xdotool search --onlyvisible --pid " + std::to_string(pid()));
      if (!found.empty()) return found.substr(0, found.find('\n'));
      std::this_thread::sleep_for(pollInterval);
    }
    return "";
  }

  // Waits until `reached` holds; false if the program ended first or it never came.
  template <typename Condition>
  bool waitUntil(Condition reached) {
    const auto giveUp = Clock::now() + patience;
    while (Clock::now() < giveUp) {
      if (reached()) return true;
      if (ended()) return reached();
      std::this_thread::sleep_for(pollInterval);
    }
    return false;
  }

  // Waits until standard error holds `text`; false if the program ended first or it never came.
  bool waitForError(const std::string& text) {
    return waitUntil([&] { return standardError().find(text) != std::string::npos; });
  }

  // Waits until the recording at `path` holds `text` (a key's word, "+a"): the program has taken
  // that key.
  bool waitForText(const fs::path& path, const std::string& text) {
    return waitUntil([&] { return readFile(path).find(text) != std::string::npos; });
  }

  // Waits until the transcript at `path` shows `text`, which it does once the program has got
  // there: the transcript is written out at each wait for input or time.
  bool waitForTranscript(const fs::path& path, const std::string& text) {
    return waitUntil([&] { return transcriptShows(path, text); });
  }

  // The title of the window `window`, as the window manager would show it.
  std::string windowTitle(const std::string& window) const {
    const std::string title = commandOutput("xdotool getwindowname " + window);
    return title.substr(0, title.find('\n'));
  }

  // Gives `window` the keyboard focus and waits until it has it, so that the next key is its.
  void focus(const std::string& window) const {
    commandOutput("xdotool windowfocus --sync " + window);
  }

  // The exit status once the program has ended; nothing if it did not end in time or was
  // killed by a signal.
  std::optional<int> exitStatus() {
    const std::optional<int> status = child_->waitFor(patience);
    if (!status || child_->endingSignal() != 0) return std::nullopt;
    return status;
  }

  // What `command` printed, run with the program's display.
  std::string commandOutput(const std::string& command) const {
    return outputOn(display_, command);
  }

 private:
  std::string display_;
  fs::path errorFile_;
  // Ended and reaped at the latest when this goes.
  std::optional<testing_support::ChildProcess> child_;
};

// Presses and at once releases `key` (xdotool's name) on the program's display.
inline void tapKey(WindowRun& run, const std::string& key) {
  run.commandOutput("xdotool key " + key);
}

// Holds `key` down, with the typematic repeats a held key gives, until `reached` holds or the
// program ends (the chooser and the replay question read one key per test, so a tap may meet the
// wrong one); whether `reached` held.
template <typename Condition>
bool holdKeyUntil(WindowRun& run, const std::string& key, Condition reached) {
  run.commandOutput("xdotool keydown " + key);
  const bool held = run.waitUntil(reached);
  run.commandOutput("xdotool keyup " + key);
  return held;
}

}  // namespace window_support
