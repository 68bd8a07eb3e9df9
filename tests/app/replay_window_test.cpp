// A recorded session replayed in the window (--replay) prints what the golden run of that
// recording prints, and closing the window then ends the program with status 0. The Windows
// build runs it under Wine on a virtual X server that CTest's wrapper starts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/compact_transcript.h"
#include "support/run_kopflos.h"
#include "support/window_closing.h"
#include "testkit/child_process.h"
#ifndef _WIN32
#include "support/window_support.h"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path golden = fs::path(KOPFLOS_SOURCE_DIR) / "tests" / "golden";

// The recording runs 47 s; the window may take some seconds to come up on a loaded machine.
constexpr auto patience = std::chrono::seconds(100);
const std::string playedOut = "kopflos: the recording has ended; the keyboard plays on";

TEST(ReplayWindow, PlaysTheRecordingToItsGoldenTranscriptAndEndsWhenClosed) {
  std::vector<std::string> environment = {"SDL_AUDIODRIVER=dummy"};
  std::string displayName;
#ifndef _WIN32
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!window_support::onPath(tool)) {
      GTEST_SKIP() << tool << " is missing: scripts/install-deps.sh --test";
    }
  }
  const window_support::VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  displayName = display.name();
  environment.push_back("DISPLAY=" + displayName);
#endif
  const fs::path directory = testing_support::freshRunDirectory(
      "replay-window-" + std::to_string(testing_support::currentProcessId()));
  const fs::path transcript = directory / "transcript.txt";
  testing_support::ChildOptions options;
  options.setEnvironment = environment;
  // The golden run's card is the machine's own, and the window the platform's own.
  options.unsetEnvironment = {"BLASTER", "SDL_VIDEODRIVER", "XAUTHORITY"};
  options.standardError = directory / "stderr.txt";
  testing_support::ChildProcess run(
      {KOPFLOS_BINARY, "--data", directory.string(), "--replay",
       (golden / "window-session.script").string(), "--transcript", transcript.string()},
      options);
  ASSERT_TRUE(run.started());

  // The replay says when its recording has played out; the keyboard would then take over.
  const fs::path errorFile = directory / "stderr.txt";
  const auto giveUp = Clock::now() + patience;
  while (Clock::now() < giveUp && !run.ended() &&
         testing_support::HeadlessRun::readFile(errorFile).find(playedOut) == std::string::npos) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_FALSE(run.ended()) << "ended before it was closed:\n"
                            << testing_support::HeadlessRun::readFile(errorFile);
  ASSERT_NE(testing_support::HeadlessRun::readFile(errorFile).find(playedOut), std::string::npos)
      << testing_support::HeadlessRun::readFile(errorFile);
  // The golden run goes on for one second after the recording's last word, as the window does:
  // it is closed once its transcript has come to the golden one's end (the transcript is written
  // out at each wait for a key or for time).
  const std::string expected =
      testing_support::HeadlessRun::readFile(golden / "window-session.transcript");
  const auto shown = [&] {
    return testing_support::compactTranscript(testing_support::HeadlessRun::readFile(transcript));
  };
  while (Clock::now() < giveUp && !run.ended() && shown() != expected) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  ASSERT_TRUE(testing_support::closeWindowsOf(run.id(), displayName)) << "no window to close";
  const std::optional<int> status = run.waitFor(std::chrono::seconds(30));
  ASSERT_TRUE(status.has_value()) << "did not end when its window was closed";
  EXPECT_EQ(*status, 0) << testing_support::HeadlessRun::readFile(errorFile);
  // The whole transcript is written out at the end, however the run ends.
  EXPECT_EQ(testing_support::compactTranscript(testing_support::HeadlessRun::readFile(transcript)),
            expected);
  // Under Wine the ended program's files may stay open a moment; the run directories go at the
  // test program's exit in any case.
  std::error_code ignored;
  if (!HasFailure()) fs::remove_all(directory, ignored);
}

}  // namespace
