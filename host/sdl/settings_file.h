// The player's settings file: where it lives, how it is read, and how it is written whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/sdl/player_settings.h"

namespace host::sdl {

// Settings read from a file, and one warning for each of its lines that could not be used.
struct LoadedSettings {
  PlayerSettings settings;            // the defaults wherever the file could not be used
  std::vector<std::string> warnings;  // "PATH line N: what is wrong", without the program's name
};

// The settings file under `xdgConfigHome` (when it is absolute), else under `home`/.config;
// none without either.
std::optional<std::filesystem::path> settingsFilePath(std::string_view xdgConfigHome,
                                                      std::string_view home);

// The settings file as this process's environment places it (XDG_CONFIG_HOME, HOME, else the
// user's home directory in the password database).
std::optional<std::filesystem::path> settingsFilePath();

// Reads the file at `path`: a missing file gives the defaults without a word, every line that
// cannot be used a warning and the defaults for what it would have set.
LoadedSettings readSettingsFile(const std::filesystem::path& path);

// The settings file's whole text for `settings`.
std::string settingsText(const PlayerSettings& settings);

// Writes `settings` to `path` so that the file is always either the old one or the new one whole,
// making its directory if need be; returns the warning line if it could not, else nothing.
std::optional<std::string> writeSettingsFile(const std::filesystem::path& path,
                                             const PlayerSettings& settings);

// `saved` with every setting that differs between `before` and `after` taken from `after`.
PlayerSettings withChanges(PlayerSettings saved, const PlayerSettings& before,
                           const PlayerSettings& after);

// The volume as the settings file and the command line write it: a whole number 0 to 100.
std::optional<int> volumePercentNamed(std::string_view text);

}  // namespace host::sdl
