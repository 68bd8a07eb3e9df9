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

// The exit status of `pid` if it ends within `limit`; it is killed otherwise.
std::optional<int> statusWithin(pid_t pid, std::chrono::seconds limit) {
  const auto giveUp = Clock::now() + limit;
  int status = 0;
  while (Clock::now() < giveUp) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      if (!WIFEXITED(status)) return std::nullopt;
      return WEXITSTATUS(status);
    }
    std::this_thread::sleep_for(pollInterval);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return std::nullopt;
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
    const pid_t pid =
        spawn({KOPFLOS_BINARY},
              environmentWith(set, {"DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "BLASTER"}),
              errorFile.string());
    ASSERT_GT(pid, 0);
    // Before the change it played the intro and the song for no one until it was killed.
    EXPECT_EQ(statusWithin(pid, std::chrono::seconds(10)), 1);
    EXPECT_EQ(readFile(errorFile),
              "kopflos: no display to open a window on; use --headless for runs without one\n");
  }
  fs::remove_all(directory);
}

}  // namespace
