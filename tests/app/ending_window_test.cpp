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
#include <string_view>
#include <thread>
#include <vector>

#include "support/window_support.h"
#include "tools/make-assets/data_files.h"

// Xlib's macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

using namespace window_support;

const std::string noCardMessage = "kopflos: No BLASTER Environment Variable Set!";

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
    for (const std::string_view file : dataFileNames) {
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
