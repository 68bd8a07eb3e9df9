// The window host without a window system to reach: it ends at once with one line and status 1,
// never playing on unseen on SDL's offscreen driver.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/window_support.h"

namespace {

using namespace window_support;

// A display number no server of this machine listens on.
std::string absentDisplay() {
  for (int number = 900;; ++number) {
    if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
      return ":" + std::to_string(number);
    }
  }
}

TEST(NoDisplay, TheWindowHostEndsAtOnceWithOneLine) {
  const fs::path directory =
      fs::temp_directory_path() / ("kopflos-no-display-" + std::to_string(getpid()));
  fs::remove_all(directory);
  fs::create_directories(directory);
  // A runtime folder of its own, so that Wayland's client library finds no server quietly.
  const std::string runtime = "XDG_RUNTIME_DIR=" + directory.string();
  const struct {
    const char* name;
    std::vector<std::string> set;
  } cases[] = {
      {"no DISPLAY", {runtime}},
      {"a display no server serves", {runtime, "DISPLAY=" + absentDisplay()}},
      {"a DISPLAY that names nothing", {runtime, "DISPLAY=garbage"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path errorFile = directory / "stderr.txt";
    std::vector<std::string> set = c.set;
    set.push_back("SDL_AUDIODRIVER=dummy");
    testing_support::ChildOptions child;
    child.setEnvironment = set;
    child.unsetEnvironment = {"DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "BLASTER"};
    child.standardError = errorFile;
    testing_support::ChildProcess run({KOPFLOS_BINARY}, child);
    ASSERT_TRUE(run.started());
    // Before the change it played the intro and the song for no one until it was killed.
    EXPECT_EQ(run.waitFor(std::chrono::seconds(10)), 1);
    EXPECT_EQ(readFile(errorFile),
              "kopflos: no display to open a window on; use --headless for runs without one\n");
  }
  fs::remove_all(directory);
}

}  // namespace
