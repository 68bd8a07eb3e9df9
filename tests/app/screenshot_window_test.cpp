// F12 in the window under Xvfb saves the screen the headless runner shows at the same place, the
// replay question, which stands until a key answers it: the same size, colour numbers and palette.
#include <gtest/gtest.h>

#include <regex>

#include "support/png_image.h"
#include "support/run_kopflos.h"
#include "support/window_support.h"

namespace {

using namespace window_support;

// The headless run's way to the question: 1 held at the chooser (past the intro and the title
// song, 32.4 s) until a repeat meets its test, Esc in the play loop, and x to end the results
// (lost to the question's first test); the shot is taken at the second.
const std::string toTheQuestion = "wait:33 hold:1:1 wait:3 <esc> wait:1 x shot:question";

TEST(WindowScreenshot, F12SavesTheScreenTheHeadlessRunnerShowsAtTheSamePlace) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!onPath(tool)) GTEST_SKIP() << tool << " is missing: scripts/install-deps.sh --test";
  }
  const std::string suffix = std::to_string(testing_support::currentProcessId());
  const fs::path directory = testing_support::freshRunDirectory("screenshot-window-" + suffix);
  const fs::path home = directory / "home";
  fs::create_directories(home / ".config");
  std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";

  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  const fs::path transcript = directory / "transcript.txt";
  WindowRun run(display, directory, {"--transcript", transcript.string()},
                {"HOME=" + home.string(), "XDG_CONFIG_HOME="});
  ASSERT_GT(run.pid(), 0);
  ASSERT_TRUE(run.waitForError(silentNotice)) << run.standardError();
  const std::string window = run.windowId();
  ASSERT_FALSE(window.empty()) << run.standardError();
  run.focus(window);
  // The 1 held until the play screen is up (the keyboard keeps its repeats for the chooser), Esc
  // held until the results are up, x to end them, then F12 at the question: the
  // window's key, not the program's.
  ASSERT_TRUE(holdKeyUntil(run, "1", [&] {
    return transcriptShows(transcript, ": Der kleine Kill-Computer rät:");
  })) << run.standardError();
  ASSERT_TRUE(holdKeyUntil(run, "Escape", [&] {
    return transcriptShows(transcript, ": [Taste drücken]");
  })) << run.standardError();
  tapKey(run, "x");
  ASSERT_TRUE(run.waitForTranscript(transcript, ": Nochmal spielen (j/n)?")) << run.standardError();
  tapKey(run, "F12");
  ASSERT_TRUE(run.waitForError("kopflos: screenshot saved as '")) << run.standardError();
  run.commandOutput("xdotool windowclose " + window);
  const std::optional<int> status = run.exitStatus();
  ASSERT_TRUE(status.has_value()) << run.standardError();
  EXPECT_EQ(*status, 0) << run.standardError();

  const std::string standardError = run.standardError();
  std::smatch saved;
  ASSERT_TRUE(std::regex_search(standardError, saved,
                                std::regex("kopflos: screenshot saved as '([^']*)'\\n")))
      << standardError;
  const fs::path file = saved[1].str();
  EXPECT_EQ(file.parent_path(), home / "Bilder" / "Kopflos");
  const testing_support::IndexedImage windowShot = testing_support::readIndexedPng(file);

  const auto replay = testing_support::runHeadless(
      testing_support::freshRunDirectory("screenshot-headless-" + suffix), toTheQuestion);
  const testing_support::IndexedImage headlessShot =
      testing_support::readIndexedPng(replay.shot("question"));
  ASSERT_GT(headlessShot.width, 0) << replay.standardError;
  EXPECT_EQ(windowShot.width, headlessShot.width);
  EXPECT_EQ(windowShot.height, headlessShot.height);
  EXPECT_EQ(windowShot.palette, headlessShot.palette);
  EXPECT_TRUE(windowShot.pixels == headlessShot.pixels) << "the colour numbers differ";
  if (!HasFailure()) {
    fs::remove_all(directory);
    fs::remove_all(replay.directory);
  }
}

}  // namespace
