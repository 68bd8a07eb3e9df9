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

// The call for the window to make with all the settings whenever the player changes one: it
// writes `saved` with the player's changes since `started` (or since the last call) to `path`.
std::function<void(const host::sdl::PlayerSettings&)> settingsKeeper(
    std::optional<std::filesystem::path> path, host::sdl::PlayerSettings saved,
    host::sdl::PlayerSettings started);

// Reads the settings file (its warnings to standard error) into the settings `window` starts
// the window with, under the options, and gives it the call that keeps the player's changes.
void setPlayerSettings(host::WindowSettings& window, const Options& options);
