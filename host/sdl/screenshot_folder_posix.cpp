// Where the window's screenshots go on Linux: the XDG pictures folder.
#include <sstream>
#include <string_view>

#include "host/sdl/screenshot.h"
#include "host/sdl/small_file.h"
#include "host/sdl/user_folders.h"

namespace host::sdl {
namespace {

namespace fs = std::filesystem;

// No user-dirs.dirs comes near this size; a larger one is not read at all.
constexpr std::size_t maxUserDirsBytes = 64 * 1024;

// XDG_PICTURES_DIR as the text of a user-dirs.dirs gives it, `home` put in for $HOME; none
// without one.
std::optional<fs::path> xdgPicturesFolder(const std::string& text,
                                          const std::optional<fs::path>& home) {
  std::istringstream file(text);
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
    if (home && value.starts_with(homeWord) &&
        (value.size() == homeWord.size() || value[homeWord.size()] == '/')) {
      const std::string rest = value.substr(homeWord.size());
      found = rest.empty() ? *home : *home / fs::path(rest).relative_path();
    } else if (fs::path(value).is_absolute()) {
      found = fs::path(value);
    }
  }
  return found;
}

}  // namespace

ScreenshotFolder screenshotFolder() {
  ScreenshotFolder found;
  const std::optional<fs::path> home = homeFolder();
  std::optional<fs::path> pictures;
  if (const std::optional<fs::path> config = configFolder()) {
    const fs::path userDirs = *config / "user-dirs.dirs";
    const SmallFileText file = readSmallFile(userDirs, maxUserDirsBytes);
    if (!file.problem.empty()) {
      found.warnings.push_back("kopflos: " + userDirs.string() +
                               ": cannot be read: " + file.problem);
    }
    if (file.text) pictures = xdgPicturesFolder(*file.text, home);
  }
  if (!pictures && home) pictures = *home / "Pictures";
  if (pictures) {
    found.path = *pictures / "Kopflos";
  } else {
    found.warnings.push_back(
        "kopflos: screenshot not saved: no home folder is known (HOME is unset or relative, and "
        "the password database names none)");
  }
  return found;
}

}  // namespace host::sdl
