// The user's folders as the XDG base directory rules find them: a relative path in HOME or in
// XDG_CONFIG_HOME is no setting at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace host::sdl {

// Whether `path` is absolute in this platform's terms; an empty one is not.
bool absolutePath(std::string_view path);

// The home folder: HOME when it is an absolute path, else the password database's; none
// without either.
std::optional<std::filesystem::path> homeFolder();

// The configuration folder: `xdgConfigHome` when it is absolute, else `home`/.config when that
// is; none without either.
std::optional<std::filesystem::path> configFolder(std::string_view xdgConfigHome,
                                                  std::string_view home);

// The configuration folder as this process's environment places it (XDG_CONFIG_HOME, else the
// home folder's .config; on Windows the roaming application data in place of the latter).
std::optional<std::filesystem::path> configFolder();

// The name of the game's own folder in the configuration folder: kopflos, or Kopflos on Windows.
std::string_view ownFolderName();

}  // namespace host::sdl
