// Fast forward in a window under Xvfb: Tab held says so in the title until it is let go, the
// program's keys still reach it, and the session's recording replays headless to the same
// transcript.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/run_kopflos.h"
#include "support/window_support.h"

namespace {

using namespace window_support;

// The machine's milliseconds at which the recording's first press of `key` ("+a") came, the sum of
// the moments before it (each word starts with the milliseconds since the one before); -1 if none.
long recordedPressMilliseconds(const std::string& recording, const std::string& key) {
  std::istringstream words(recording);
  long milliseconds = 0;
  for (std::string word; words >> word;) {
    const size_t sign = word.find_first_of("+-");
    if (sign == 0 || sign == std::string::npos || word.find(':') != std::string::npos) continue;
    milliseconds += std::stol(word.substr(0, sign));
    if (word.substr(sign) == "+" + key) return milliseconds;
  }
  return -1;
}

// Whether the window's title says that the game runs fast, in either of the player's languages
// (the hint for a new player, "Hold Tab: fast forward", is not that).
bool saysFastForward(const std::string& title) {
  return title.find("Schneller Vorlauf") != std::string::npos ||
         title.find("Fast forward") != std::string::npos;
}

// The third intro line, which comes eight of the machine's seconds after the first.
const std::string thirdIntroLine = ": Sie werden ihn bald finden";

TEST(FastForwardWindow, SaysSoInTheTitleWhileTabIsHeldAndItsRecordingReplaysTheSame) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!onPath(tool)) GTEST_SKIP() << tool << " is missing: scripts/install-deps.sh --test";
  }
  const std::string suffix = std::to_string(testing_support::currentProcessId());
  const fs::path directory = testing_support::freshRunDirectory("fast-forward-window-" + suffix);
  const fs::path recording = directory / "recording.txt";
  const fs::path windowTranscript = directory / "window-transcript.txt";
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WindowRun run(display, directory,
                {"--record", recording.string(), "--transcript", windowTranscript.string()});
  ASSERT_GT(run.pid(), 0);
  ASSERT_TRUE(run.waitForError(silentNotice)) << run.standardError();
  const std::string window = run.windowId();
  ASSERT_FALSE(window.empty()) << run.standardError();
  run.focus(window);
  ASSERT_TRUE(run.waitForTranscript(windowTranscript, ": Die Hölle ist gleich nebenan"))
      << run.standardError();
  // Through the intro fast to its third line, a key of the game's with Tab still held, then
  // another at the machine's own pace.
  run.commandOutput("xdotool keydown Tab");
  EXPECT_TRUE(run.waitUntil([&] { return saysFastForward(run.windowTitle(window)); }))
      << run.windowTitle(window);
  ASSERT_TRUE(run.waitForTranscript(windowTranscript, thirdIntroLine)) << run.standardError();
  tapKey(run, "a");
  ASSERT_TRUE(run.waitForText(recording, "+a")) << run.standardError();
  run.commandOutput("xdotool keyup Tab");
  EXPECT_TRUE(run.waitUntil([&] { return !saysFastForward(run.windowTitle(window)); }))
      << run.windowTitle(window);
  tapKey(run, "b");
  ASSERT_TRUE(run.waitForText(recording, "+b")) << run.standardError();
  run.commandOutput("xdotool windowclose " + window);
  const std::optional<int> status = run.exitStatus();
  ASSERT_TRUE(status.has_value()) << "did not exit by itself:\n" << run.standardError();
  EXPECT_EQ(*status, 0) << run.standardError();

  // The recording holds the program's keys at the machine's moments whatever the pace: the a
  // came after the third line.
  const std::string recorded = readFile(recording);
  EXPECT_GE(recordedPressMilliseconds(recorded, "a"), 8000) << recorded;

  const auto replay = testing_support::runHeadless(
      testing_support::freshRunDirectory("fast-forward-replay-" + suffix), recorded);
  EXPECT_EQ(replay.exitStatus, 3) << replay.standardError;
  const std::string windowText = readFile(windowTranscript);
  ASSERT_FALSE(windowText.empty());
  EXPECT_TRUE(windowText == replay.transcript()) << recorded;
  if (!HasFailure()) {
    fs::remove_all(directory);
    fs::remove_all(replay.directory);
  }
}

}  // namespace
