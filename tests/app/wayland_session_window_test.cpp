// A whole session in a window on a Wayland desktop without a GPU (weston, software-drawn, on a
// virtual X server whose keys xdotool sends), with only what a Wayland session sets: it ends
// itself with status 0, and its recording replays headless to the same transcript.
#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>

#include "support/run_kopflos.h"
#include "support/weston_display.h"
#include "support/window_support.h"

namespace {

using namespace window_support;

// What the program shows when it has got to where the session's next keys are read.
const std::string introShown = ": Die Hölle ist gleich nebenan";
const std::string playScreenShown = ": Der kleine Kill-Computer rät:";
const std::string resultsShown = ": [Taste drücken]";
const std::string questionShown = ": Nochmal spielen (j/n)?";

TEST(WaylandWindowSession, PlaysToItsEndWithTheSoftwarePathAndReplaysHeadlessToTheSameTranscript) {
  for (const char* tool : {"Xvfb", "xdotool", "weston"}) {
    if (!onPath(tool)) GTEST_SKIP() << tool << " is missing: scripts/install-deps.sh --test";
  }
  const std::string suffix = std::to_string(getpid());
  const fs::path directory = testing_support::freshRunDirectory("wayland-window-" + suffix);
  const fs::path recording = directory / "recording.txt";
  const fs::path windowTranscript = directory / "window-transcript.txt";

  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WestonDisplay weston(display, directory);
  ASSERT_TRUE(weston.ready()) << "weston did not start:\n" << weston.log();

  WindowRun run(display, directory,
                {"--record", recording.string(), "--transcript", windowTranscript.string()},
                weston.clientEnvironment());
  ASSERT_GT(run.pid(), 0);
  ASSERT_TRUE(run.waitForError(silentNotice)) << run.standardError();
  // The window draws into its surface, which SDL's renderer holds as Wayland keeps no image.
  EXPECT_NE(run.standardError().find("kopflos: drawing into the window surface through"),
            std::string::npos)
      << run.standardError();

  // A key in the intro, the chooser's 1 held from there until the play screen is up (the
  // keyboard's buffer holds the keys and repeats for the chooser), moves and a shot in
  // the play loop, Esc, x to end the results, and n held until its repeats meet the replay
  // question's "n" test, which ends the program.
  ASSERT_TRUE(run.waitForTranscript(windowTranscript, introShown)) << run.standardError();
  tapKey(run, "space");
  ASSERT_TRUE(holdKeyUntil(run, "1", [&] {
    return transcriptShows(windowTranscript, playScreenShown);
  })) << run.standardError();
  // Each pass of the play loop empties the keyboard before it waits for a key, and a shot holds
  // the pass for its sound: Esc is held until the results are up, and x ends them.
  for (const char* key : {"Left", "Up", "space"}) tapKey(run, key);
  ASSERT_TRUE(holdKeyUntil(run, "Escape", [&] {
    return transcriptShows(windowTranscript, resultsShown);
  })) << run.standardError();
  tapKey(run, "x");
  ASSERT_TRUE(run.waitForTranscript(windowTranscript, questionShown)) << run.standardError();
  holdKeyUntil(run, "n", [&] { return run.ended(); });
  const std::optional<int> status = run.exitStatus();
  ASSERT_TRUE(status.has_value()) << "did not end by itself:\n" << run.standardError();
  EXPECT_EQ(*status, 0) << run.standardError();
  const std::string windowText = readFile(windowTranscript);
  // The keys came through weston: the play screen and the replay question were shown.
  EXPECT_NE(windowText.find(": Score: "), std::string::npos) << windowText;
  EXPECT_NE(windowText.find(": Nochmal spielen"), std::string::npos) << windowText;

  const std::string recorded = readFile(recording);
  ASSERT_TRUE(recorded.starts_with("recording:1 clock:")) << recorded;
  const auto replay = testing_support::runHeadless(
      testing_support::freshRunDirectory("wayland-replay-" + suffix), recorded);
  EXPECT_EQ(replay.exitStatus, 0) << replay.standardError;
  EXPECT_EQ(replay.transcript(), windowText) << recorded;

  if (!HasFailure()) {
    fs::remove_all(directory);
    fs::remove_all(replay.directory);
  }
}

}  // namespace
