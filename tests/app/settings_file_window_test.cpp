// The window run reads the player's settings file from XDG_CONFIG_HOME: a bad line is named on
// standard error before the window opens, and a run that changes nothing leaves the file alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>

#include "support/run_kopflos.h"
#include "support/window_support.h"

namespace {

using namespace window_support;

TEST(WindowSettingsFile, ABadLineIsNamedOnceAndTheFileIsLeftAsItWas) {
  if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is missing: scripts/install-deps.sh --test";
  const fs::path directory =
      testing_support::freshRunDirectory("settings-window-" + std::to_string(getpid()));
  const fs::path config = directory / "config";
  const fs::path file = config / "kopflos" / "settings.ini";
  fs::create_directories(file.parent_path());
  const std::string text = "[window]\ncolour = red\n[sound]\nmute = false\n";
  std::ofstream(file) << text;
  // The program takes this process's environment; ctest runs each test in a process of its own.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);

  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  {
    // The run's --mute is for the run: it is not written to the file.
    WindowRun run(display, directory, {"--mute"});
    ASSERT_GT(run.pid(), 0);
    ASSERT_TRUE(run.waitForError(silentNotice)) << run.standardError();
    ASSERT_EQ(kill(run.pid(), SIGTERM), 0);
    EXPECT_EQ(run.exitStatus(), 143);
    const std::string warning =
        "kopflos: " + file.string() + " line 2: unknown key 'colour' in [window]\n";
    EXPECT_TRUE(run.standardError().starts_with(warning)) << run.standardError();
    EXPECT_EQ(run.standardError().find(warning, 1), std::string::npos) << run.standardError();
  }
  EXPECT_EQ(readFile(file), text);
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
  fs::remove_all(directory);
}

}  // namespace
