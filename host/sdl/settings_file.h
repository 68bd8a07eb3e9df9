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
  std::optional<std::string> unreadable;  // why the file as a whole could not be read, if so
};

// The settings file under `xdgConfigHome` (when it is absolute), else under `home`/.config (when
// that is); none without either.
std::optional<std::filesystem::path> settingsFilePath(std::string_view xdgConfigHome,
                                                      std::string_view home);

// The settings file as this process's environment places it (XDG_CONFIG_HOME, HOME, else the
// user's home directory in the password database; a relative path in either is ignored).
std::optional<std::filesystem::path> settingsFilePath();

// Reads the file at `path` (a regular file of at most 64 KiB, never waiting on it): a missing
// file gives the defaults without a word, every line that cannot be used a warning and the
// defaults for what it would have set.
LoadedSettings readSettingsFile(const std::filesystem::path& path);

// The settings file's whole text for `settings`.
std::string settingsText(const PlayerSettings& settings);

// Writes `settings` to `path` so that the file is always either the old one or the new one whole,
// making its directory if need be; returns the warning line if it could not, else nothing. A link
// is written where its chain of links ends (a missing file there is made only if its folder
// exists), so that the links stay; whatever is not a regular file is never replaced.
std::optional<std::string> writeSettingsFile(const std::filesystem::path& path,
                                             const PlayerSettings& settings);

// Reads the file at `path` as it is now, puts into it every setting that differs between
// `before` and `after`, and writes it if that changes it (one window's change never undoes
// another's); returns the warning line if it could not, else nothing.
std::optional<std::string> updateSettingsFile(const std::filesystem::path& path,
                                              const PlayerSettings& before,
                                              const PlayerSettings& after);

// Removes the temporary files beside the settings file (NAME.tmp-PID) that writes of processes
// no longer running left behind, as a write killed half-way does.
void removeStaleTemporaries(const std::filesystem::path& path);

// `saved` with every setting that differs between `before` and `after` taken from `after`.
PlayerSettings withChanges(PlayerSettings saved, const PlayerSettings& before,
                           const PlayerSettings& after);

}  // namespace host::sdl
