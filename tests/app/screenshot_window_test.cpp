// F12 in the window under Xvfb saves the screen the headless runner shows at the same moment: the
// same size, colour numbers and palette.
#include <gtest/gtest.h>

#include <regex>

#include "support/png_image.h"
#include "support/run_kopflos.h"
#include "support/window_support.h"

namespace {

using namespace window_support;

// The title picture stands from the intro's end (16 s) until the song's (29.4 s).
constexpr int shotAtMilliseconds = 20000;

TEST(WindowScreenshot, F12SavesTheScreenTheHeadlessRunnerShowsAtThatMoment) {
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
  const auto started = Clock::now();
  WindowRun run(display, directory, {}, {"HOME=" + home.string(), "XDG_CONFIG_HOME="});
  ASSERT_GT(run.pid(), 0);
  ASSERT_TRUE(run.waitForError(silentNotice)) << run.standardError();
  const std::string window = run.windowId();
  ASSERT_FALSE(window.empty()) << run.standardError();
  std::this_thread::sleep_until(started + std::chrono::milliseconds(shotAtMilliseconds));
  run.commandOutput("xdotool key F12");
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
      testing_support::freshRunDirectory("screenshot-headless-" + suffix),
      "wait:" + std::to_string(shotAtMilliseconds / 1000.0) + " shot:title");
  const testing_support::IndexedImage headlessShot =
      testing_support::readIndexedPng(replay.shot("title"));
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
