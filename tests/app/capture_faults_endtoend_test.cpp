// Captures that cannot be written, at their opening or at a write: the run ends with status 1
// and one line naming the file and the reason.
#include <gtest/gtest.h>

#include <functional>

#include "support/run_kopflos.h"

namespace {

namespace fs = std::filesystem;
using testing_support::freshRunDirectory;
using testing_support::runHeadless;

// What stands in the capture's way, and what the run must say.
struct CaptureFault {
  std::string name;
  std::function<void(const fs::path&)> prepare;  // done to the run directory before the run
  std::string options;                           // "{d}" stands for the run directory
  std::string error;                             // the line on standard error, "{d}" likewise
};

std::string withDirectory(std::string text, const fs::path& directory) {
  for (size_t at; (at = text.find("{d}")) != std::string::npos;) {
    text.replace(at, 3, directory.string());
  }
  return text;
}

void nothing(const fs::path&) {}

// A capture file that is a link to /dev/full: it opens, and its writes fail.
std::function<void(const fs::path&)> fullDeviceAt(const std::string& folder,
                                                  const std::string& file) {
  return [folder, file](const fs::path& directory) {
    fs::create_directories(directory / folder);
    fs::create_symlink("/dev/full", directory / folder / file);
  };
}

// A folder where a capture file is to go: it cannot be opened for writing.
std::function<void(const fs::path&)> folderAt(const std::string& folder, const std::string& file) {
  return [folder, file](const fs::path& directory) {
    fs::create_directories(directory / folder / file);
  };
}

TEST(CaptureFaults, EndTheRunWithStatusOneAndOneLineNamingTheFile) {
  const std::string full = "No space left on device";
  const CaptureFault cases[] = {
      {"transcript on a full device", nothing, "--transcript /dev/full",
       "cannot write transcript '/dev/full': " + full},
      {"transcript in a missing folder", nothing, "--transcript {d}/missing/t.txt",
       "cannot write transcript '{d}/missing/t.txt': No such file or directory"},
      {"port trace on a full device", nothing, "--ports /dev/full",
       "cannot write port trace '/dev/full': " + full},
      {"port trace that is a folder", nothing, "--ports {d}",
       "cannot write port trace '{d}': Is a directory"},
      {"shots folder under a file", nothing, "--shots /dev/full/shots",
       "cannot make shots directory '/dev/full/shots': Not a directory"},
      {"audio folder under a file", nothing, "--audio /dev/full/audio",
       "cannot make audio directory '/dev/full/audio': Not a directory"},
      {"shot on a full device", fullDeviceAt("shots", "play.png"), "",
       "cannot write shot '{d}/shots/play.png': " + full},
      {"shot that is a folder", folderAt("shots", "play.png"), "",
       "cannot write shot '{d}/shots/play.png': Is a directory"},
      {"sound on a full device", fullDeviceAt("audio", "01.wav"), "",
       "cannot write sound '{d}/audio/01.wav': " + full},
      {"sound that is a folder", folderAt("audio", "01.wav"), "",
       "cannot write sound '{d}/audio/01.wav': Is a directory"},
  };
  // A directory of this process's own, so that the tests of two builds can run at once.
  const std::string name = "capture-fault-" + std::to_string(testing_support::currentProcessId());
  for (const CaptureFault& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path directory = freshRunDirectory(name);
    c.prepare(directory);
    const auto run =
        runHeadless(directory, "1 shot:play <esc> x y n", withDirectory(c.options, directory));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.standardError, "kopflos: " + withDirectory(c.error, directory) + "\n");
  }
  fs::remove_all(freshRunDirectory(name));
}

}  // namespace
