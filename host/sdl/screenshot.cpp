// Screenshots of the window host: where they go, what they are called, and writing them.
#include "host/sdl/screenshot.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>

namespace host::sdl {
namespace {

namespace fs = std::filesystem;

// Enough for any player's F12 in one second.
constexpr int maxCopiesPerSecond = 1000;

// The user's home folder: $HOME, else the password database's.
fs::path homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

// XDG_PICTURES_DIR as user-dirs.dirs in `configFolder` gives it, $HOME put in; none without one.
std::optional<fs::path> xdgPicturesFolder(const fs::path& configFolder, const fs::path& home) {
  std::ifstream file(configFolder / "user-dirs.dirs");
  constexpr std::string_view key = "XDG_PICTURES_DIR=";
  std::optional<fs::path> found;
  for (std::string line; std::getline(file, line);) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    // A shell word in double quotes: a backslash keeps the character after it.
    std::string value;
    bool quoted = false;
    for (size_t at = start + key.size(); at < line.size(); ++at) {
      const char c = line[at];
      if (c == '"') {
        quoted = !quoted;
      } else if (c == '\\' && at + 1 < line.size()) {
        value += line[++at];
      } else if (!quoted && (c == ' ' || c == '\t' || c == '#')) {
        break;
      } else {
        value += c;
      }
    }
    constexpr std::string_view homeWord = "$HOME";
    if (value.starts_with(homeWord) &&
        (value.size() == homeWord.size() || value[homeWord.size()] == '/')) {
      const std::string rest = value.substr(homeWord.size());
      found = rest.empty() ? home : home / fs::path(rest).relative_path();
    } else if (fs::path(value).is_absolute()) {
      found = fs::path(value);
    }
  }
  return found;
}

}  // namespace

fs::path screenshotFolder() {
  const fs::path home = homeFolder();
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  // The XDG rule: a relative XDG_CONFIG_HOME is no setting at all.
  const fs::path configFolder =
      configHome && fs::path(configHome).is_absolute() ? fs::path(configHome) : home / ".config";
  return xdgPicturesFolder(configFolder, home).value_or(home / "Pictures") / "Kopflos";
}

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
    const int taken = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (taken < 0 && errno == EEXIST) continue;
    if (taken < 0) {
      return "kopflos: cannot save a screenshot as '" + path.string() +
             "': " + std::strerror(errno);
    }
    close(taken);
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
