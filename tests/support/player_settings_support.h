// Helpers for tests of the player's settings file: a fresh directory, and settings shown whole.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "host/sdl/player_settings.h"
#include "host/window_options.h"
#include "testkit/child_process.h"

namespace testing_support {

// Every field of `settings` in one line, told by the test itself, so a failure shows them all.
inline std::string describe(const host::sdl::PlayerSettings& settings) {
  std::ostringstream out;
  out << "fullscreen " << settings.fullscreen << " size " << settings.windowWidth << "x"
      << settings.windowHeight << " scaling " << static_cast<int>(settings.scaling) << " volume "
      << settings.volumePercent << " muted " << settings.muted << " pause "
      << settings.pauseOnFocusLoss << " pad";
  for (const std::string& key : settings.padKeys) out << " " << key;
  return out.str();
}

// A directory of the test's own under the temporary directory, empty at the start and removed
// at the end.
class FreshDirectory {
 public:
  FreshDirectory()
      : path_(std::filesystem::temp_directory_path() /
              ("kopflos-settings-" + std::to_string(testing_support::currentProcessId()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~FreshDirectory() { std::filesystem::remove_all(path_); }
  FreshDirectory(const FreshDirectory&) = delete;
  FreshDirectory& operator=(const FreshDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
