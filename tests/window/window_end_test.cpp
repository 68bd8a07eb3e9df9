// The window host on a virtual X server (Xvfb), ended from outside: SIGINT, SIGTERM and SIGHUP end
// it with 128 plus the signal's number, a window destroyed by another program (xdotool
// windowclose, or the window inside another that is destroyed) like a close; all of them during
// the intro and at the held screen of a message, and none with an X error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Xlib's macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string silentNotice = "kopflos: no audio device";
const std::string noCardMessage = "kopflos: No BLASTER Environment Variable Set!";

constexpr auto pollInterval = std::chrono::milliseconds(20);
// For a step of a few seconds at most (the intro before the held message takes 16).
constexpr auto patience = std::chrono::seconds(60);

// Whether `program` is on the PATH.
bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The whole of `path`; empty if it cannot be read.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The environment of this process with `set` added and the names in `unset` taken out.
std::vector<std::string> environmentWith(const std::vector<std::string>& set,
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

// Starts `arguments` with the ending signals at their defaults whatever this process has (a
// background job ignores SIGINT), standard input and output on /dev/null, standard error to
// `errorFile` (or /dev/null), and `closeInChild` closed; returns its process id, or -1.
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::string& errorFile, int closeInChild = -1) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, errorFile.empty() ? "/dev/null" : errorFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (closeInChild >= 0) posix_spawn_file_actions_addclose(&files, closeInChild);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, number);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigmask(&attributes, &noneBlocked);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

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
  return pid;
}

// An Xvfb server on a display number it picks itself among the free ones.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-nolisten", "tcp", "-screen",
                  "0", "1280x1024x24"},
                 environmentWith({}, {}), "", ready[0]);
    close(ready[1]);
    // Xvfb writes the number on the inherited pipe once it takes connections; nothing (end of
    // file) if it fails.
    std::string number;
    char c = 0;
    while (pid_ > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (!number.empty()) name_ = ":" + number;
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

// `kopflos` with its window host on `display`, in `directory`, without a real audio device.
class WindowRun {
 public:
  WindowRun(const VirtualDisplay& display, const fs::path& directory,
            const std::vector<std::string>& options)
      : display_(display.name()), errorFile_(directory / "stderr.txt") {
    std::vector<std::string> arguments = {KOPFLOS_BINARY, "--data", directory.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<std::string> set = {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy"};
    if (KOPFLOS_SANITIZED) {
      // SDL's X11 and GL libraries (libdbus, Mesa) keep allocations of their own to the end,
      // which LeakSanitizer would report; the program's own leaks are looked for in the runs on
      // SDL's dummy display.
      const char* asan = std::getenv("ASAN_OPTIONS");
      set.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                    "detect_leaks=0");
    }
    pid_ = spawn(arguments, environmentWith(set, {"SDL_VIDEODRIVER", "XAUTHORITY", "BLASTER"}),
                 errorFile_.string());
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

  // Waits until standard error holds `text`; false if the program ended first or it never came.
  bool waitForError(const std::string& text) {
    const auto giveUp = Clock::now() + patience;
    while (Clock::now() < giveUp) {
      if (standardError().find(text) != std::string::npos) return true;
      if (ended()) return false;
      std::this_thread::sleep_for(pollInterval);
    }
    return false;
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
    FILE* pipe = popen(("DISPLAY=" + display_ + " " + command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return "";
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    return output;
  }

 private:
  std::string display_;
  fs::path errorFile_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool finished_ = false;
};

// Puts `window` into a new window of the test's own, then destroys that one: the program's
// window goes with it and hears of that only by its DestroyNotify, as no error follows until the
// program draws again.
bool destroyAroundWindow(const std::string& displayName, const std::string& windowId) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return false;
  const Window window = std::stoul(windowId);
  const Window frame =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1000, 800, 0, 0, 0);
  XMapWindow(display, frame);
  XReparentWindow(display, window, frame, 0, 0);
  XSync(display, False);
  XDestroyWindow(display, frame);
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

// What ends the run from outside.
enum class Ending { signal, windowClose, frameDestroyed };

// Where the run is ended, how, and how it must end.
struct EndCase {
  const char* name;
  bool atHeldMessage;  // the run has no card: the driver's message stays on the screen
  Ending ending;
  int signalNumber;
  int exitStatus;
  const char* lastLine;  // the last line on standard error
};

// Names the case in test listings.
void PrintTo(const EndCase& c, std::ostream* out) {
  *out << c.name;
}

class WindowHostEnded : public testing::TestWithParam<EndCase> {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"}) {
      if (!onPath(tool)) GTEST_SKIP() << tool << " is missing: scripts/install-deps.sh --test";
    }
    directory_ = fs::temp_directory_path() / ("kopflos-window-" + std::string(GetParam().name) +
                                              "-" + std::to_string(getpid()));
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    for (const char* file :
         {"dat1.pcx", "chooser.pcx", "Song.wav", "schuss.wav", "dat2.wav", "dat3.wav"}) {
      fs::copy_file(fs::path(KOPFLOS_DATA_DIR) / file, directory_ / file);
    }
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(directory_);
  }

  fs::path directory_;
};

TEST_P(WindowHostEnded, EndsCleanlyWithTheStatusThatSaysHow) {
  const EndCase& c = GetParam();
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WindowRun run(
      display, directory_,
      c.atHeldMessage ? std::vector<std::string>{"--no-card"} : std::vector<std::string>{});
  ASSERT_GT(run.pid(), 0);
  // SDL replaces its first X window when the renderer comes; the host's notice of the silent
  // sound comes after that, so the window found then is the one that stays.
  ASSERT_TRUE(run.waitForError(silentNotice)) << run.standardError();
  const std::string window = run.windowId();
  ASSERT_FALSE(window.empty()) << run.standardError();
  if (c.atHeldMessage) {
    ASSERT_TRUE(run.waitForError(noCardMessage)) << run.standardError();
  }
  ASSERT_FALSE(run.ended()) << run.standardError();

  switch (c.ending) {
    case Ending::signal:
      ASSERT_EQ(kill(run.pid(), c.signalNumber), 0);
      break;
    case Ending::windowClose:
      run.commandOutput("xdotool windowclose " + window);
      break;
    case Ending::frameDestroyed:
      ASSERT_TRUE(destroyAroundWindow(display.name(), window));
      break;
  }

  const std::optional<int> status = run.exitStatus();
  ASSERT_TRUE(status.has_value()) << "did not exit by itself:\n" << run.standardError();
  EXPECT_EQ(*status, c.exitStatus);
  // Nothing but the silent sound's notice, the message if there was one, and how it ended.
  std::vector<std::string> lines;
  std::istringstream in(run.standardError());
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with(silentNotice)) lines.push_back(line);
  }
  std::vector<std::string> expected;
  if (c.atHeldMessage) expected.push_back(noCardMessage);
  expected.push_back(c.lastLine);
  EXPECT_EQ(lines, expected) << run.standardError();
}

constexpr const char* closedByAnother = "kopflos: the window was closed by another program";

const EndCase endCases[] = {
    {"SigintDuringTheIntro", false, Ending::signal, SIGINT, 130, "kopflos: ended by SIGINT"},
    {"SigtermDuringTheIntro", false, Ending::signal, SIGTERM, 143, "kopflos: ended by SIGTERM"},
    {"SighupDuringTheIntro", false, Ending::signal, SIGHUP, 129, "kopflos: ended by SIGHUP"},
    {"SigtermAtTheHeldMessage", true, Ending::signal, SIGTERM, 143, "kopflos: ended by SIGTERM"},
    {"WindowClosedDuringTheIntro", false, Ending::windowClose, 0, 0, closedByAnother},
    {"WindowClosedAtTheHeldMessage", true, Ending::windowClose, 0, 0, closedByAnother},
    {"FrameDestroyedAtTheHeldMessage", true, Ending::frameDestroyed, 0, 0, closedByAnother},
};

INSTANTIATE_TEST_SUITE_P(Endings, WindowHostEnded, testing::ValuesIn(endCases),
                         [](const testing::TestParamInfo<EndCase>& endCase) {
                           return std::string(endCase.param.name);
                         });

}  // namespace
