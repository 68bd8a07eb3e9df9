// A window session recorded under Xvfb with keys sent by xdotool, across midnight, replays headless
// to the same transcript and ends where the window was closed.
#include <gtest/gtest.h>

#include <iostream>

#include "support/run_kopflos.h"
#include "support/window_support.h"

namespace {

using namespace window_support;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Empty when the two are the same, else the first line that differs, quoted from both.
std::string firstDifference(const std::string& window, const std::string& replay) {
  const std::vector<std::string> a = linesOf(window), b = linesOf(replay);
  for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string left = i < a.size() ? "'" + a[i] + "'" : "(none)";
    const std::string right = i < b.size() ? "'" + b[i] + "'" : "(none)";
    if (left != right) {
      return "line " + std::to_string(i + 1) + ": window " + left + ", replay " + right;
    }
  }
  return window == replay ? "" : "the same lines, other bytes (a last newline?)";
}

// Keys during the intro and the title song, the chooser's 1 once the song is over, a pass of the
// play loop (the play screen takes some seconds to come up; a shot holds the game for its sounds),
// Esc, and keys at the results.
const Stroke session[] = {
    {2000, "space", 10},   {2500, "a", 10},   {25500, "1", 600},    {34000, "Left", 10},
    {34300, "space", 10},  {36000, "Up", 10}, {36300, "Right", 10}, {36600, "Down", 10},
    {37000, "Escape", 10}, {39000, "x", 10},  {40000, "b", 10},
};
constexpr int closeAtMilliseconds = 40600;

TEST(RecordedWindowSession, ReplaysHeadlessToTheSameTranscriptAndEndsWhereTheWindowClosed) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!onPath(tool)) GTEST_SKIP() << tool << " is missing: scripts/install-deps.sh --test";
  }
  const std::string suffix = std::to_string(testing_support::currentProcessId());
  const fs::path windowDirectory = testing_support::freshRunDirectory("recorded-window-" + suffix);
  const fs::path recording = windowDirectory / "recording.txt";
  const fs::path windowTranscript = windowDirectory / "window-transcript.txt";

  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  const auto started = Clock::now();
  WindowRun run(display, windowDirectory,
                {"--record", recording.string(), "--transcript", windowTranscript.string(),
                 "--clock", "23:59:50"});
  ASSERT_GT(run.pid(), 0);
  // The window found after the silent sound's notice is the one that stays.
  ASSERT_TRUE(run.waitForError(silentNotice)) << run.standardError();
  const std::string window = run.windowId();
  ASSERT_FALSE(window.empty()) << run.standardError();

  playStrokes(run, started, session);
  std::this_thread::sleep_until(started + std::chrono::milliseconds(closeAtMilliseconds));
  ASSERT_FALSE(run.ended()) << run.standardError();
  run.commandOutput("xdotool windowclose " + window);
  const std::optional<int> status = run.exitStatus();
  ASSERT_TRUE(status.has_value()) << "did not exit by itself:\n" << run.standardError();
  EXPECT_EQ(*status, 0) << run.standardError();

  const std::string recorded = readFile(recording);
  const std::vector<std::string> words = linesOf(recorded);
  ASSERT_GE(words.size(), 2u) << recorded;
  EXPECT_TRUE(words.front().starts_with("recording:1 clock:23:59:50")) << recorded;
  EXPECT_TRUE(words.back().starts_with("end:")) << recorded;
  // A few dozen key events: a stroke is two short words, nothing is written while no key moves.
  EXPECT_LT(recorded.size(), 2048u) << recorded;
  std::cout << "recording: " << recorded.size() << " bytes, " << words.size() << " lines\n";

  // The replay's run directory has data files of its own, as the window's session found them.
  const auto replay = testing_support::runHeadless(
      testing_support::freshRunDirectory("recorded-replay-" + suffix), recorded);
  EXPECT_EQ(replay.exitStatus, 3) << replay.standardError;
  EXPECT_TRUE(replay.standardError.ends_with("kopflos: the recorded session ended here\n"))
      << replay.standardError;
  const std::string windowText = readFile(windowTranscript);
  ASSERT_FALSE(windowText.empty());
  const std::string difference = firstDifference(windowText, replay.transcript());
  EXPECT_EQ(difference, "") << recorded;
  // The title song at the least went through the card.
  EXPECT_FALSE(replay.ports().empty());
  EXPECT_TRUE(fs::exists(replay.audio(1)));
  std::cout << "session reached the play screen: "
            << (windowText.find(": Score: ") != std::string::npos ? "yes" : "no")
            << ", the results: "
            << (windowText.find(": Nochmal spielen") != std::string::npos ? "yes" : "no") << "\n";

  if (!HasFailure()) {
    fs::remove_all(windowDirectory);
    fs::remove_all(replay.directory);
  }
}

}  // namespace
