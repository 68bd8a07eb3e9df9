// The window's settings for a run: the command line over the settings file for that run alone,
// the player's changes in the window kept in the file alongside another window's, and what
// killed runs left beside it removed.
#include "app/lib/window_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/sdl/settings_file.h"
#include "support/player_settings_support.h"
#include "testkit/child_process.h"

namespace {

using host::Scaling;
using host::sdl::PlayerSettings;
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

  const auto changed = settingsKeeper(path, started);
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

// XDG_CONFIG_HOME set to a folder of the test's own while it lives.
class ConfigHome {
 public:
  explicit ConfigHome(const std::filesystem::path& folder) {
    if (const char* was = std::getenv("XDG_CONFIG_HOME")) saved_ = was;
    testing_support::setEnvironment("XDG_CONFIG_HOME", folder.string());
  }
  ~ConfigHome() {
    if (saved_) {
      testing_support::setEnvironment("XDG_CONFIG_HOME", *saved_);
    } else {
      testing_support::unsetEnvironment("XDG_CONFIG_HOME");
    }
  }
  ConfigHome(const ConfigHome&) = delete;
  ConfigHome& operator=(const ConfigHome&) = delete;

 private:
  std::optional<std::string> saved_;
};

// A window's start: the settings read from the file as it is, under no options.
host::WindowSettings startedWindow() {
  host::WindowSettings session;
  setPlayerSettings(session, Options{});
  return session;
}

TEST(WindowSettings, TwoWindowsKeepEachOthersChanges) {
  const testing_support::FreshDirectory directory;
  const ConfigHome config(directory.path());
  const std::filesystem::path path = directory.path() / "kopflos" / "settings.ini";
  PlayerSettings saved;
  saved.scaling = Scaling::smooth;
  ASSERT_EQ(host::sdl::writeSettingsFile(path, saved), std::nullopt);

  // Both windows start from the same file; each changes a setting of its own, turn about.
  host::WindowSettings a = startedWindow();
  host::WindowSettings b = startedWindow();
  a.player.muted = true;
  a.playerSettingsChanged(a.player);
  b.player.volumePercent = 90;
  b.playerSettingsChanged(b.player);
  a.player.windowWidth = 800;
  a.player.windowHeight = 600;
  a.playerSettingsChanged(a.player);
  // B's window never showed A's mute, and B's next change still leaves it.
  b.player.pauseOnFocusLoss = true;
  b.playerSettingsChanged(b.player);

  PlayerSettings expected = saved;
  expected.muted = true;
  expected.volumePercent = 90;
  expected.windowWidth = 800;
  expected.windowHeight = 600;
  expected.pauseOnFocusLoss = true;
  const host::sdl::LoadedSettings loaded = host::sdl::readSettingsFile(path);
  EXPECT_EQ(loaded.warnings, std::vector<std::string>{});
  EXPECT_EQ(describe(loaded.settings), describe(expected));
}

// The number of a process that has ended: the program asked for its version.
int endedProcess() {
  testing_support::ChildProcess child({KOPFLOS_BINARY, "--version"});
  child.waitFor(std::chrono::seconds(30));
  return child.id();
}

TEST(WindowSettings, AStartRemovesOnlyTheTemporaryFilesOfWritesThatEnded) {
  const testing_support::FreshDirectory directory;
  const ConfigHome config(directory.path());
  const std::filesystem::path folder = directory.path() / "kopflos";
  std::filesystem::create_directories(folder);
  const std::string ended = std::to_string(endedProcess());
  const std::string living = std::to_string(testing_support::currentProcessId());
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"settings.ini.tmp-" + ended, true},
      // Never a process: the highest number a process could not have.
      {"settings.ini.tmp-2147483647", true},
      {"settings.ini.tmp-" + living, false},  // a write going on now
      {"settings.ini.tmp-0" + ended, false},  // not a name a write makes
      {"settings.ini.tmp-" + ended + "x", false},
      {"settings.ini.tmp-", false},
      {"settings.ini.tmp-99999999999", false},
      {"other.ini.tmp-" + ended, false},
      {"settings.ini~", false},
  };
  for (const auto& c : cases) std::ofstream(folder / c.name) << "[sound]\nvolume = 5\n";
  // A folder of that name is no file a write left.
  std::filesystem::create_directory(folder / ("settings.ini.tmp-" + std::to_string(1 << 30)));

  startedWindow();
  for (const auto& c : cases) {
    EXPECT_EQ(std::filesystem::exists(folder / c.name), !c.removed) << c.name;
  }
  EXPECT_TRUE(
      std::filesystem::is_directory(folder / ("settings.ini.tmp-" + std::to_string(1 << 30))));
}

}  // namespace
