// The window's settings for a run: the command line over the settings file for that run alone,
// and the player's changes in the window kept in the file.
#include "app/lib/window_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "host/sdl/settings_file.h"
#include "support/player_settings_support.h"

namespace {

using host::sdl::PlayerSettings;
using host::sdl::Scaling;
using testing_support::describe;

TEST(WindowSettings, TheCommandLineHoldsForItsRunAndThePlayersChangesAreSaved) {
  const testing_support::FreshDirectory directory;
  const std::filesystem::path path = directory.path() / "settings.ini";
  PlayerSettings saved;
  saved.volumePercent = 60;
  saved.scaling = Scaling::smooth;
  ASSERT_EQ(host::sdl::writeSettingsFile(path, saved), std::nullopt);

  const ParsedOptions parsed =
      parseOptions({"--mute", "--fullscreen", "--scale", "integer", "--volume", "20"});
  ASSERT_EQ(parsed.error, "");
  const PlayerSettings started =
      withCommandLine(host::sdl::readSettingsFile(path).settings, parsed.options);
  PlayerSettings expected = saved;
  expected.muted = true;
  expected.fullscreen = true;
  expected.scaling = Scaling::integer;
  expected.volumePercent = 20;
  EXPECT_EQ(describe(started), describe(expected));

  const auto changed = settingsKeeper(path, saved, started);
  const struct {
    const char* what;
    std::function<void(PlayerSettings&)> inWindow;
    std::function<void(PlayerSettings&)> inFile;
  } steps[] = {
      {"the volume turned up: saved, and not the run's mute, full screen or scaling",
       [](PlayerSettings& s) { s.volumePercent = 30; },
       [](PlayerSettings& s) { s.volumePercent = 30; }},
      {"unmuted: the file had no mute", [](PlayerSettings& s) { s.muted = false; },
       [](PlayerSettings&) {}},
      {"muted again: now the player's own choice", [](PlayerSettings& s) { s.muted = true; },
       [](PlayerSettings& s) { s.muted = true; }},
      {"back to a window: the file had that already",
       [](PlayerSettings& s) { s.fullscreen = false; }, [](PlayerSettings&) {}},
      {"a pad key", [](PlayerSettings& s) { s.padKeys[0] = "x"; },
       [](PlayerSettings& s) { s.padKeys[0] = "x"; }},
  };
  PlayerSettings shown = started;
  PlayerSettings inFile = saved;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.inWindow(shown);
    changed(shown);
    step.inFile(inFile);
    const host::sdl::LoadedSettings loaded = host::sdl::readSettingsFile(path);
    EXPECT_EQ(loaded.warnings, std::vector<std::string>{});
    EXPECT_EQ(describe(loaded.settings), describe(inFile));
  }
}

}  // namespace
