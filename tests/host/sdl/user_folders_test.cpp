// The settings file and the screenshots find the user's folders alike: a HOME or an
// XDG_CONFIG_HOME that is no absolute path is ignored, as the XDG base directory rules say.
#include "host/sdl/user_folders.h"

#include <gtest/gtest.h>
#include <pwd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "host/sdl/screenshot.h"
#include "host/sdl/settings_file.h"
#include "support/player_settings_support.h"
#include "testkit/child_process.h"

namespace {

namespace fs = std::filesystem;

// An environment variable set (or unset, for none) while it lives, and put back after.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* was = std::getenv(name)) saved_ = was;
    set(value);
  }
  ~EnvironmentVariable() { set(saved_); }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  void set(const std::optional<std::string>& value) {
    if (value) {
      testing_support::setEnvironment(name_, *value);
    } else {
      testing_support::unsetEnvironment(name_);
    }
  }
  const char* name_;
  std::optional<std::string> saved_;
};

// Where the settings file and the screenshots go in this process's environment.
struct Places {
  std::optional<fs::path> settings;
  std::optional<fs::path> screenshots;
  bool operator==(const Places&) const = default;
};

Places placesNow() {
  return {host::sdl::settingsFilePath(), host::sdl::screenshotFolder().path};
}

std::ostream& operator<<(std::ostream& out, const Places& places) {
  return out << "settings " << places.settings.value_or("none") << ", screenshots "
             << places.screenshots.value_or("none");
}

TEST(UserFolders, AHomeThatIsNoAbsolutePathIsTheHomeOfThePasswordDatabase) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_TRUE(entry && entry->pw_dir && entry->pw_dir[0] == '/');
  const fs::path databaseHome = entry->pw_dir;
  const testing_support::FreshDirectory directory;
  const fs::path config = directory.path() / "config";
  fs::create_directories(config);
  std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";

  // Each XDG_CONFIG_HOME with each odd HOME, against the same with HOME the database's.
  const std::optional<std::string> configHomes[] = {std::nullopt, config.string(), "config"};
  const std::optional<std::string> oddHomes[] = {std::nullopt, "", "rel", "./rel", "~"};
  for (const auto& configHome : configHomes) {
    const EnvironmentVariable xdg("XDG_CONFIG_HOME", configHome);
    Places expected;
    {
      const EnvironmentVariable home("HOME", databaseHome.string());
      expected = placesNow();
    }
    ASSERT_TRUE(expected.settings && expected.screenshots);
    for (const auto& oddHome : oddHomes) {
      SCOPED_TRACE(configHome.value_or("(unset)") + " with HOME " + oddHome.value_or("(unset)"));
      const EnvironmentVariable home("HOME", oddHome);
      EXPECT_EQ(placesNow(), expected);
    }
  }
  // And where that is, when XDG_CONFIG_HOME names the test's own folder.
  const EnvironmentVariable xdg("XDG_CONFIG_HOME", config.string());
  const EnvironmentVariable home("HOME", "rel");
  EXPECT_EQ(placesNow(),
            (Places{config / "kopflos" / "settings.ini", databaseHome / "Bilder" / "Kopflos"}));
}

}  // namespace
