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

// What the program shows when it has got to a place where the session's next keys are read: the
// first intro line, the play screen's advice line, the results' last line and the replay question.
const std::string introShown = ": Die Hölle ist gleich nebenan";
const std::string playScreenShown = ": Der kleine Kill-Computer rät:";
const std::string resultsShown = ": [Taste drücken]";
const std::string questionShown = ": Nochmal spielen (j/n)?";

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
  WindowRun run(display, windowDirectory,
                {"--record", recording.string(), "--transcript", windowTranscript.string(),
                 "--clock", "23:59:50"});
  ASSERT_GT(run.pid(), 0);
  // The window found after the silent sound's notice is the one that stays.
  ASSERT_TRUE(run.waitForError(silentNotice)) << run.standardError();
  const std::string window = run.windowId();
  ASSERT_FALSE(window.empty()) << run.standardError();
  run.focus(window);

  // Two keys in the intro, and the chooser's 1 held from there until the play screen is up (the
  // intro and the title song read no keys: the keyboard's buffer holds them and the 1's repeats
  // for the chooser, whose tests the first two miss), a game ended by Esc, and keys at the
  // results and at the question.
  ASSERT_TRUE(run.waitForTranscript(windowTranscript, introShown)) << run.standardError();
  tapKey(run, "space");
  tapKey(run, "a");
  ASSERT_TRUE(holdKeyUntil(run, "1", [&] {
    return transcriptShows(windowTranscript, playScreenShown);
  })) << run.standardError();
  // Each pass of the play loop empties the keyboard before it waits for a key, and a shot holds
  // the pass for its sound: the moves come first, and Esc is held until the results are up.
  for (const char* key : {"Left", "Up", "Right", "Down", "space"}) tapKey(run, key);
  ASSERT_TRUE(holdKeyUntil(run, "Escape", [&] {
    return transcriptShows(windowTranscript, resultsShown);
  })) << run.standardError();
  tapKey(run, "x");
  ASSERT_TRUE(run.waitForTranscript(windowTranscript, questionShown)) << run.standardError();
  tapKey(run, "b");
  // The b is the recording's last key once it is written down; the window then closes.
  ASSERT_TRUE(run.waitForText(recording, "+b")) << run.standardError();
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
  // The keys came at the places they were meant for: the game and its results were played.
  EXPECT_NE(windowText.find(playScreenShown), std::string::npos) << windowText;
  EXPECT_NE(windowText.find(questionShown), std::string::npos) << windowText;

  if (!HasFailure()) {
    fs::remove_all(windowDirectory);
    fs::remove_all(replay.directory);
  }
}

}  // namespace
