// The player's settings for a window run: the settings file with this run's command line over
// it, and the file written anew when the player changes a setting in the window.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "app/lib/options.h"
#include "host/sdl/player_settings.h"
#include "host/sdl/sdl_host.h"

// `settings` with the command line's choices for the window put over them.
host::sdl::PlayerSettings withCommandLine(host::sdl::PlayerSettings settings,
                                          const Options& options);

// The call for the window to make with all the settings whenever the player changes one: it puts
// the player's changes since `started` (or since the last call) into the file at `path` as the
// file is then, so that another window's changes stay; each fault is said once in a row.
std::function<void(const host::sdl::PlayerSettings&)> settingsKeeper(
    std::optional<std::filesystem::path> path, host::sdl::PlayerSettings started);

// Reads the settings file (its warnings to standard error) into the settings `window` starts
// the window with, under the options, and gives it the call that keeps the player's changes;
// temporary files that killed runs left beside the file are removed first.
void setPlayerSettings(host::WindowSettings& window, const Options& options);
