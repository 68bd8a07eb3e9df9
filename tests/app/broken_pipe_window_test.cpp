// The window with its standard error or its transcript on a pipe whose reader is gone: it plays
// on, ends on SIGTERM with the status that says how, and its recording still ends with end:.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "support/run_kopflos.h"
#include "support/window_support.h"

namespace {

using namespace window_support;

// The last line of `text`, without its newline; empty for an empty text.
std::string lastLine(const std::string& text) {
  const std::string lines = text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
  const size_t newline = lines.rfind('\n');
  return newline == std::string::npos ? lines : lines.substr(newline + 1);
}

// What is put on the broken pipe, and how the run must end.
struct BrokenPipeWindowCase {
  const char* name;
  std::vector<std::string> options;
  std::vector<int> onBrokenPipe;
  int exitStatus;
  std::string lastError;  // the last line on standard error; empty when that is the broken pipe
};

TEST(BrokenPipeWindow, PlaysOnAndItsRecordingStillEnds) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!onPath(tool)) GTEST_SKIP() << tool << " is missing: scripts/install-deps.sh --test";
  }
  const BrokenPipeWindowCase cases[] = {
      // The silent sound's notice is the first write to the broken pipe, at the start.
      {"standard error", {}, {2}, 128 + SIGTERM, ""},
      // The window's transcript is written out as the run ends, after the recording.
      {"transcript",
       {"--transcript", "/dev/stdout"},
       {1},
       1,
       "kopflos: cannot write transcript '/dev/stdout': Broken pipe"},
  };
  // The display answers a client before it is used, so a start does not meet a server that
  // refuses its first connections.
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  for (const BrokenPipeWindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path directory =
        testing_support::freshRunDirectory("broken-pipe-window-" + std::to_string(getpid()));
    const fs::path recording = directory / "recording.txt";
    std::vector<std::string> options = {"--record", recording.string()};
    options.insert(options.end(), c.options.begin(), c.options.end());
    WindowRun window(display, directory, options, std::vector<std::string>{}, c.onBrokenPipe);
    ASSERT_GT(window.pid(), 0);
    const std::string id = window.windowId();
    ASSERT_FALSE(id.empty()) << window.standardError();
    // A key the recording holds shows that the window plays (and takes SIGTERM as its end).
    window.focus(id);
    tapKey(window, "a");
    ASSERT_TRUE(window.waitForText(recording, "+a")) << window.standardError();
    ASSERT_FALSE(window.ended()) << window.standardError();
    ASSERT_EQ(kill(window.pid(), SIGTERM), 0);
    const std::optional<int> status = window.exitStatus();
    ASSERT_TRUE(status.has_value()) << "ended by a signal or not at all:\n"
                                    << window.standardError();
    EXPECT_EQ(*status, c.exitStatus) << window.standardError();
    EXPECT_EQ(lastLine(window.standardError()), c.lastError);
    const std::string recorded = readFile(recording);
    EXPECT_TRUE(recorded.starts_with("recording:")) << recorded;
    EXPECT_TRUE(lastLine(recorded).starts_with("end:")) << recorded;
    if (!HasFailure()) fs::remove_all(directory);
  }
}

}  // namespace
