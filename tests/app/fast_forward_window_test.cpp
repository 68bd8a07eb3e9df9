// Fast forward in a window under Xvfb: with Tab held, the machine's time runs about eight times as
// fast as real time, and the session's recording still replays headless to the same transcript.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "support/run_kopflos.h"
#include "support/window_support.h"

namespace {

using namespace window_support;

// The machine's seconds the recording's last line gives, or -1.
double recordedEndSeconds(const std::string& recording) {
  const size_t at = recording.rfind("end:");
  return at == std::string::npos ? -1 : std::stod(recording.substr(at + 4));
}

TEST(FastForwardWindow, RunsTheMachineEightTimesAsFastAndItsRecordingReplaysTheSame) {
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
  // The intro, fast, then a second at the machine's own pace; the keys between are the game's.
  const auto heldFrom = Clock::now();
  run.commandOutput("xdotool keydown Tab");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  run.commandOutput("xdotool key a");
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  run.commandOutput("xdotool keyup Tab");
  const auto releasedAt = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  run.commandOutput("xdotool key b");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto closedAt = Clock::now();
  run.commandOutput("xdotool windowclose " + window);
  const std::optional<int> status = run.exitStatus();
  ASSERT_TRUE(status.has_value()) << "did not exit by itself:\n" << run.standardError();
  EXPECT_EQ(*status, 0) << run.standardError();

  const std::string recorded = readFile(recording);
  const double machineSeconds = recordedEndSeconds(recorded);
  const double heldSeconds = std::chrono::duration<double>(releasedAt - heldFrom).count();
  const double afterSeconds = std::chrono::duration<double>(closedAt - releasedAt).count();
  std::cout << "Tab held " << heldSeconds << " s, then " << afterSeconds
            << " s at the machine's pace: the machine's time came to " << machineSeconds << " s\n";
  // At most eight times over while held, with the start before the hold at most a second more.
  // A slow build on a busy machine (the sanitized one on two cores reached 5.5 times) cannot
  // keep the pace, and the clock lets it go on where it was: well ahead of the real time is
  // what shows fast forward at work.
  EXPECT_LE(machineSeconds, 8 * heldSeconds + afterSeconds + 1.0) << recorded;
  EXPECT_GE(machineSeconds, 3 * heldSeconds + afterSeconds) << recorded;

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
