// The installed game: executable, data, desktop entry and icons where a desktop user expects
// them, and a program that runs from any directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <utility>

#include "tools/make-assets/data_files.h"

namespace {

namespace fs = std::filesystem;

TEST(Install, PutsTheGameWhereADesktopExpectsItAndItRunsFromAnywhere) {
  const fs::path prefix =
      fs::temp_directory_path() / ("kopflos-install-" + std::to_string(getpid()));
  fs::remove_all(prefix);
  const std::string install = std::string("cmake --install '") + KOPFLOS_BUILD_DIR +
                              "' --prefix '" + prefix.string() + "' >/dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);
  EXPECT_TRUE(fs::exists(prefix / "bin" / "kopflos"));
  EXPECT_TRUE(fs::exists(prefix / "share" / "applications" / "kopflos.desktop"));
  // The desktop entry names the game's own icon, which the hicolor theme holds at every size.
  std::ifstream entry(prefix / "share" / "applications" / "kopflos.desktop");
  const std::string entryText((std::istreambuf_iterator<char>(entry)), {});
  EXPECT_NE(entryText.find("\nIcon=kopflos\n"), std::string::npos);
  const fs::path theme = prefix / "share" / "icons" / "hicolor";
  for (const char* size :
       {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
    EXPECT_TRUE(fs::exists(theme / size / "apps" / "kopflos.png")) << size;
  }
  EXPECT_TRUE(fs::exists(theme / "scalable" / "apps" / "kopflos.svg"));
  for (const std::string_view file : dataFileNames) {
    EXPECT_TRUE(fs::exists(prefix / "share" / "kopflos" / file)) << file;
  }
  // From an unrelated directory, with no --data: the game finds its data and plays to the end.
  const fs::path elsewhere = prefix / "elsewhere";
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere / "script.txt") << "1 <esc> x y n";
  const std::string run = "cd '" + elsewhere.string() + "' && '" +
                          (prefix / "bin" / "kopflos").string() +
                          "' --headless --script script.txt --transcript t.txt 2>/dev/null";
  EXPECT_EQ(std::system(run.c_str()), 0);
  std::ifstream transcript(elsewhere / "t.txt");
  const std::string text((std::istreambuf_iterator<char>(transcript)), {});
  EXPECT_NE(text.find("Nochmal spielen (j/n)?"), std::string::npos);
  // Nothing was created beside the installed data (every file it opened was there).
  EXPECT_EQ(std::distance(fs::directory_iterator(prefix / "share" / "kopflos"), {}), 6);

  // A data file missing from the installed data is met as the game meets it in a directory of
  // the player's own, where the file rules make it anew, empty; but the installed data gets none.
  const fs::path own = prefix / "own";
  fs::copy(prefix / "share" / "kopflos", own);
  fs::remove(own / "schuss.wav");
  fs::remove(prefix / "share" / "kopflos" / "schuss.wav");
  std::ofstream(elsewhere / "shoot.txt") << "1 <space> <esc> x y n";
  auto runShooting = [&](const std::string& extra, const std::string& transcriptName) {
    const std::string command =
        "cd '" + elsewhere.string() + "' && '" + (prefix / "bin" / "kopflos").string() +
        "' --headless --script shoot.txt --transcript " + transcriptName + extra + " 2>/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream file(elsewhere / transcriptName);
    return std::pair(status, std::string((std::istreambuf_iterator<char>(file)), {}));
  };
  const auto installed = runShooting("", "installed.txt");
  const auto players = runShooting(" --data '" + own.string() + "'", "own.txt");
  EXPECT_EQ(installed, players);
  EXPECT_FALSE(fs::exists(prefix / "share" / "kopflos" / "schuss.wav"));
  EXPECT_TRUE(fs::exists(own / "schuss.wav"));
  EXPECT_EQ(fs::file_size(own / "schuss.wav"), 0u);
  fs::remove_all(prefix);
}

}  // namespace
