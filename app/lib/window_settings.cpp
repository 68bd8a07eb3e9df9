// The window's settings for a run: read, put under the command line, and kept as changed.
#include "app/lib/window_settings.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "host/sdl/settings_file.h"

namespace {

using host::sdl::PlayerSettings;

void warn(const std::string& line) {
  std::fprintf(stderr, "kopflos: %s\n", line.c_str());
}

}  // namespace

PlayerSettings withCommandLine(PlayerSettings settings, const Options& options) {
  if (options.fullscreen) settings.fullscreen = *options.fullscreen;
  if (options.scaling) settings.scaling = *options.scaling;
  if (options.volumePercent) settings.volumePercent = *options.volumePercent;
  if (options.muted) settings.muted = true;
  return settings;
}

std::function<void(const PlayerSettings&)> settingsKeeper(std::optional<std::filesystem::path> path,
                                                          PlayerSettings started) {
  // A choice on the command line is for its run: the file keeps the player's own value of each
  // setting until the player changes that very setting in the window. So a --mute run saves no
  // mute, and a volume turned up in it saves the volume but still no mute; muting or unmuting
  // in the window is saved, as the player then chose it.
  struct Kept {
    std::optional<std::filesystem::path> path;
    PlayerSettings shown;     // what the window had before the player's latest change
    std::string lastFailure;  // said already, so a fault is not said at every key press
  };
  auto kept = std::make_shared<Kept>(Kept{std::move(path), std::move(started), ""});
  return [kept](const PlayerSettings& changed) {
    const PlayerSettings before = std::exchange(kept->shown, changed);
    const std::optional<std::string> failure =
        kept->path ? host::sdl::updateSettingsFile(*kept->path, before, changed)
                   : "the settings cannot be kept: neither XDG_CONFIG_HOME nor a home directory "
                     "is known";
    if (failure && *failure != kept->lastFailure) warn(*failure);
    kept->lastFailure = failure.value_or("");
  };
}

void setPlayerSettings(host::WindowSettings& window, const Options& options) {
  const std::optional<std::filesystem::path> path = host::sdl::settingsFilePath();
  host::sdl::LoadedSettings loaded;
  if (path) {
    host::sdl::removeStaleTemporaries(*path);
    loaded = host::sdl::readSettingsFile(*path);
  }
  for (const std::string& warning : loaded.warnings) warn(warning);
  window.player = withCommandLine(loaded.settings, options);
  window.playerSettingsChanged = settingsKeeper(path, window.player);
}
