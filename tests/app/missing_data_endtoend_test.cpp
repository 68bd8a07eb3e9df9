// A data folder that holds none of the game's files is named in one line before the run, which
// then goes on under the file rules as before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
      fs::temp_directory_path() /
      ("kopflos-nodata-" + name + "-" + std::to_string(testing_support::currentProcessId()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Standard error of `program` with `options` run in `folder` with a script that plays a little
// and ends.
std::string standardErrorOf(const fs::path& folder, const std::string& program,
                            const std::vector<std::string>& options = {}) {
  std::ofstream(folder / "script.txt") << "wait:30";
  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), options.begin(), options.end());
  for (const char* word : {"--headless", "--script", "script.txt"}) arguments.push_back(word);
  testing_support::ChildOptions child;
  child.workingDirectory = folder;
  child.standardError = folder / "stderr.txt";
  (void)testing_support::runChild(arguments, child);
  return HeadlessRun::readFile(folder / "stderr.txt");
}

TEST(MissingData, AFolderWithNoneOfTheFilesIsNamedFirst) {
  const fs::path empty = emptyFolder("empty");
  const std::string given = standardErrorOf(empty, KOPFLOS_BINARY, {"--data", empty.string()});
  EXPECT_TRUE(given.starts_with(noDataLine(empty))) << given;

  // A copied executable without its data: its own folder is the data folder.
  const fs::path copied = emptyFolder("copied");
  const fs::path copy = copied / fs::path(KOPFLOS_BINARY).filename();
  fs::copy_file(KOPFLOS_BINARY, copy);
  const std::string beside = standardErrorOf(copied, copy.string());
  EXPECT_TRUE(beside.starts_with(noDataLine(copied))) << beside;
  // The file rules are as they were: the game made its first file anew, empty.
  EXPECT_TRUE(fs::exists(copied / "dat1.pcx"));

  // One file of the six is enough to take the folder as meant: no line.
  const fs::path partial = emptyFolder("partial");
  fs::copy_file(fs::path(KOPFLOS_DATA_DIR) / "Song.wav", partial / "Song.wav");
  const std::string some = standardErrorOf(partial, KOPFLOS_BINARY, {"--data", partial.string()});
  EXPECT_EQ(some.find("none of the game's data files"), std::string::npos) << some;

  for (const fs::path& folder : {empty, copied, partial}) fs::remove_all(folder);
}

}  // namespace
