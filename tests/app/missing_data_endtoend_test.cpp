// A data folder that holds none of the game's files is named in one line before the run, which
// then goes on under the file rules as before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_kopflos.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HeadlessRun;

std::string noDataLine(const fs::path& folder) {
  return "kopflos: none of the game's data files (dat1.pcx, chooser.pcx, Song.wav, schuss.wav, "
         "dat2.wav, dat3.wav) is in " +
         folder.string() + "; give the folder that holds them with --data\n";
}

// A fresh empty folder of this process's own.
fs::path emptyFolder(const std::string& name) {
  const fs::path folder =
      fs::temp_directory_path() / ("kopflos-nodata-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Standard error of `command` run in `folder` with a script that plays a little and ends.
std::string standardErrorOf(const fs::path& folder, const std::string& command) {
  const std::string run = "cd '" + folder.string() + "' && echo 'wait:30' > script.txt && " +
                          "timeout 60 " + command +
                          " --headless --script script.txt >/dev/null 2>stderr.txt";
  (void)std::system(run.c_str());
  return HeadlessRun::readFile(folder / "stderr.txt");
}

TEST(MissingData, AFolderWithNoneOfTheFilesIsNamedFirst) {
  const fs::path empty = emptyFolder("empty");
  const std::string given = standardErrorOf(
      empty, std::string("'") + KOPFLOS_BINARY + "' --data '" + empty.string() + "'");
  EXPECT_TRUE(given.starts_with(noDataLine(empty))) << given;

  // A copied executable without its data: its own folder is the data folder.
  const fs::path copied = emptyFolder("copied");
  fs::copy_file(KOPFLOS_BINARY, copied / "kopflos");
  const std::string beside = standardErrorOf(copied, "./kopflos");
  EXPECT_TRUE(beside.starts_with(noDataLine(copied))) << beside;
  // The file rules are as they were: the game made its first file anew, empty.
  EXPECT_TRUE(fs::exists(copied / "dat1.pcx"));

  // One file of the six is enough to take the folder as meant: no line.
  const fs::path partial = emptyFolder("partial");
  fs::copy_file(fs::path(KOPFLOS_DATA_DIR) / "Song.wav", partial / "Song.wav");
  const std::string some = standardErrorOf(
      partial, std::string("'") + KOPFLOS_BINARY + "' --data '" + partial.string() + "'");
  EXPECT_EQ(some.find("none of the game's data files"), std::string::npos) << some;

  for (const fs::path& folder : {empty, copied, partial}) fs::remove_all(folder);
}

}  // namespace
