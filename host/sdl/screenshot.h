// The window's screenshots: the screen as the program drew it, saved in the pictures folder.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shot/shot_png.h"

namespace host::sdl {

// Where F12's screenshots go, and what is to be said of how that was found.
struct ScreenshotFolder {
  std::optional<std::filesystem::path> path;  // none when no home folder is known
  std::vector<std::string> warnings;          // lines for standard error, before the shot's own
};

// Kopflos/ in the user's pictures folder: XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (or
// ~/.config/user-dirs.dirs) with $HOME put in, else ~/Pictures; a relative HOME or
// XDG_CONFIG_HOME is ignored, and user-dirs.dirs is read as the settings file is.
ScreenshotFolder screenshotFolder();

// The name of the `copy`th screenshot taken in the second `localTime`:
// kopflos-2026-12-23-20-15-07.png for the first, then kopflos-2026-12-23-20-15-07-2.png and so on.
std::string screenshotName(const std::tm& localTime, int copy);

// Saves `frame` as a new file in `folder` (made if missing) named by `localTime`, never over
// another file; returns the line for standard error that names the file or says why not.
std::string saveScreenshot(const ShotFrame& frame, const std::filesystem::path& folder,
                           const std::tm& localTime);

}  // namespace host::sdl
