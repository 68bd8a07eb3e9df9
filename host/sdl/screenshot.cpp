// Screenshots of the window host: where they go, what they are called, and writing them.
#include "host/sdl/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/native_file.h"

namespace host::sdl {
namespace {

namespace fs = std::filesystem;

// Enough for any player's F12 in one second.
constexpr int maxCopiesPerSecond = 1000;
}  // namespace

std::string screenshotName(const std::tm& localTime, int copy) {
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &localTime);
  const std::string suffix = copy > 1 ? "-" + std::to_string(copy) : "";
  return std::string("kopflos-") + stamp + suffix + ".png";
}

std::string saveScreenshot(const ShotFrame& frame, const fs::path& folder,
                           const std::tm& localTime) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    return "kopflos: cannot save a screenshot in '" + folder.string() + "': " + error.message();
  }
  for (int copy = 1; copy <= maxCopiesPerSecond; ++copy) {
    const fs::path path = folder / screenshotName(localTime, copy);
    // The name is taken first, so that no other screenshot, ours or another program's, is lost.
    const int taken = createNewFile(path);
    if (taken == EEXIST) continue;
    if (taken != 0) {
      return "kopflos: cannot save a screenshot as '" + path.string() +
             "': " + std::strerror(taken);
    }
    try {
      writeShotPng(path, frame);
    } catch (const Stop& stop) {
      fs::remove(path, error);
      return "kopflos: screenshot not saved: " + stop.reason;
    }
    return "kopflos: screenshot saved as '" + path.string() + "'";
  }
  return "kopflos: cannot save a screenshot in '" + folder.string() + "': too many in this second";
}

}  // namespace host::sdl
