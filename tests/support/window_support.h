// Helpers for tests of the window host on a virtual X server: Xvfb, the program, xdotool.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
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

#include "support/child_process.h"
#include "support/compact_transcript.h"

namespace window_support {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline const std::string silentNotice = "kopflos: no audio device";

inline constexpr auto pollInterval = std::chrono::milliseconds(20);
// For a step of a few seconds at most (the intro before the held message takes 16).
inline constexpr auto patience = std::chrono::seconds(60);

// Whether `program` is on the PATH.
inline bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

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

// The environment of this process with `set` added and the names in `unset` taken out.
inline std::vector<std::string> environmentWith(const std::vector<std::string>& set,
                                                const std::vector<std::string>& unset) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool dropped = false;
    for (const std::string& gone : unset) dropped = dropped || name == gone;
    for (const std::string& added : set) dropped = dropped || added.starts_with(name + "=");
    if (!dropped) entries.push_back(text);
  }
  entries.insert(entries.end(), set.begin(), set.end());
  return entries;
}

// Starts `arguments` with the ending signals and SIGPIPE at their defaults whatever this process
// has (a background job ignores SIGINT), standard input and output on /dev/null, standard error
// to `errorFile` (or /dev/null), the streams in `onBrokenPipe` (1, 2) instead on a pipe whose
// reader is gone, and `closeInChild` closed; returns its process id, or -1.
inline pid_t spawn(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, const std::string& errorFile,
                   int closeInChild = -1, const std::vector<int>& onBrokenPipe = {}) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, errorFile.empty() ? "/dev/null" : errorFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int brokenPipe[2] = {-1, -1};
  if (!onBrokenPipe.empty() && pipe2(brokenPipe, O_CLOEXEC) == 0) {
    close(brokenPipe[0]);
    for (const int stream : onBrokenPipe) {
      posix_spawn_file_actions_adddup2(&files, brokenPipe[1], stream);
    }
  }
  if (closeInChild >= 0) posix_spawn_file_actions_addclose(&files, closeInChild);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  testing_support::withEndingSignalsAtDefault(attributes);

  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (brokenPipe[1] >= 0) close(brokenPipe[1]);
  return pid;
}

// What the shell's `command` printed on standard output, run with DISPLAY=`display`.
inline std::string outputOn(const std::string& display, const std::string& command) {
  FILE* pipe = popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return "";
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

// An Xvfb server on a display number it picks itself among the free ones, its screen `screen`
// (WIDTHxHEIGHTxDEPTH).
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& screen = "1280x1024x24") {
    int ready[2];
    if (pipe(ready) != 0) return;
    // Without -noreset the server resets each time its last client leaves, as a poll by xprop or
    // xdotool before the program is there does, and a client connecting meanwhile may be refused.
    pid_ = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp", "-noreset",
                  "-screen", "0", screen},
                 environmentWith({}, {}), "", ready[0]);
    close(ready[1]);
    // Xvfb writes the number on the inherited pipe once it takes connections; nothing (end of
    // file) if it fails.
    std::string number;
    char c = 0;
    while (pid_ > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) return;
    // Under load a server that has said its number may still refuse the first connections for a
    // moment; it is ready once a client has connected and had an answer.
    const auto giveUp = Clock::now() + patience;
    const bool canAsk = onPath("xdotool");
    while (canAsk && outputOn(":" + number, "xdotool getdisplaygeometry").empty()) {
      if (Clock::now() >= giveUp || waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(pollInterval);
    }
    name_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // The DISPLAY value, empty when the server did not come up.
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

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
    pid_ = spawn(arguments, environmentWith(set, {"SDL_VIDEODRIVER", "XAUTHORITY", "BLASTER"}),
                 errorFile_.string(), -1, onBrokenPipe);
  }
  // Never leaves the program running.
  ~WindowRun() {
    if (pid_ > 0 && !ended()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  pid_t pid() const { return pid_; }
  std::string standardError() const { return readFile(errorFile_); }

  // Whether the program has ended (it is then reaped).
  bool ended() {
    if (!finished_ && waitpid(pid_, &status_, WNOHANG) == pid_) finished_ = true;
    return finished_;
  }

  // The id of the program's window, once it is shown; empty if the program ended first or no
  // window came.
  std::string windowId() {
    const auto giveUp = Clock::now() + patience;
    while (Clock::now() < giveUp && !ended()) {
      const std::string found =
          commandOutput("xdotool search --onlyvisible --pid " + std::to_string(pid_));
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

  // Waits until the file at `path` is there (a sound of --audio is written as it ends).
  bool waitForFile(const fs::path& path) {
    return waitUntil([&] { return fs::exists(path); });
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
    const auto giveUp = Clock::now() + patience;
    while (!ended() && Clock::now() < giveUp) std::this_thread::sleep_for(pollInterval);
    if (!finished_ || !WIFEXITED(status_)) return std::nullopt;
    return WEXITSTATUS(status_);
  }

  // What `command` printed, run with the program's display.
  std::string commandOutput(const std::string& command) const {
    return outputOn(display_, command);
  }

 private:
  std::string display_;
  fs::path errorFile_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool finished_ = false;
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
