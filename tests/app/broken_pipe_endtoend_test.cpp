// Captures written into a pipe whose reader is gone: the run ends with status 1 and one line
// naming the file, as for any other write error, and is never ended by SIGPIPE.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "support/run_kopflos.h"
#include "support/window_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::freshRunDirectory;

// How a run ended: its status, or the signal that ended it, and what it said.
struct Ending {
  int exitStatus = -1;
  int signalNumber = 0;
  std::string standardError;
};

std::string withDirectory(std::string text, const fs::path& directory) {
  for (size_t at; (at = text.find("{d}")) != std::string::npos;) {
    text.replace(at, 3, directory.string());
  }
  return text;
}

// Runs kopflos in `directory` with `options` ("{d}" stands for the directory), the streams in
// `onBrokenPipe` on a pipe nobody reads and SIGPIPE at its default.
Ending runWithBrokenPipe(const fs::path& directory, const std::vector<std::string>& options,
                         const std::vector<int>& onBrokenPipe) {
  std::vector<std::string> arguments = {KOPFLOS_BINARY, "--data", directory.string()};
  for (const std::string& option : options) arguments.push_back(withDirectory(option, directory));
  const fs::path errorFile = directory / "stderr.txt";
  // The window's settings are the run directory's own; no run here gets as far as a window.
  testing_support::ChildOptions child;
  child.setEnvironment = {"XDG_CONFIG_HOME=" + directory.string()};
  child.unsetEnvironment = {"BLASTER"};
  child.standardError = errorFile;
  child.onBrokenPipe = onBrokenPipe;
  testing_support::ChildProcess run(arguments, child);
  Ending ending;
  const std::optional<int> status = run.waitFor(testing_support::childPatience);
  if (!status) return ending;
  if (run.endingSignal() != 0) {
    ending.signalNumber = run.endingSignal();
  } else {
    ending.exitStatus = *status;
  }
  ending.standardError = window_support::readFile(errorFile);
  return ending;
}

// A capture file in `folder` that is a link to standard output.
std::function<void(const fs::path&)> standardOutputAt(const std::string& folder,
                                                      const std::string& file) {
  return [folder, file](const fs::path& directory) {
    fs::create_directories(directory / folder);
    fs::create_symlink("/dev/stdout", directory / folder / file);
  };
}

void nothing(const fs::path&) {}

// What is put on the broken pipe, and how the run must end.
struct BrokenPipeCase {
  std::string name;
  std::function<void(const fs::path&)> prepare;  // done to the run directory before the run
  std::vector<std::string> options;
  std::vector<int> onBrokenPipe;
  int exitStatus;
  std::string error;  // all of standard error, "{d}" for the run directory
};

TEST(BrokenPipe, IsAWriteErrorNamingTheFileAndNeverASignal) {
  const std::string script = "{d}/script.txt";
  const std::vector<std::string> headless = {"--headless", "--script", script};
  const auto with = [&headless](std::vector<std::string> more) {
    more.insert(more.begin(), headless.begin(), headless.end());
    return more;
  };
  const BrokenPipeCase cases[] = {
      {"transcript",
       nothing,
       with({"--transcript", "/dev/stdout"}),
       {1},
       1,
       "kopflos: cannot write transcript '/dev/stdout': Broken pipe\n"},
      {"port trace",
       nothing,
       with({"--ports", "/dev/stdout"}),
       {1},
       1,
       "kopflos: cannot write port trace '/dev/stdout': Broken pipe\n"},
      {"shot",
       standardOutputAt("shots", "play.png"),
       with({"--shots", "{d}/shots"}),
       {1},
       1,
       "kopflos: cannot write shot '{d}/shots/play.png': Broken pipe\n"},
      {"sound",
       standardOutputAt("audio", "01.wav"),
       with({"--audio", "{d}/audio"}),
       {1},
       1,
       "kopflos: cannot write sound '{d}/audio/01.wav': Broken pipe\n"},
      // The window's recording is opened before the window, so no display is needed.
      {"recording",
       nothing,
       {"--record", "/dev/stdout"},
       {1},
       1,
       "kopflos: cannot write recording '/dev/stdout': Broken pipe\n"},
      // Standard error broken too: the line is lost, the status stays.
      {"transcript and standard error",
       nothing,
       with({"--transcript", "/dev/stdout"}),
       {1, 2},
       1,
       ""},
      // A script that does not parse, said to no one: its status all the same.
      {"standard error of a refused script",
       [](const fs::path& d) { std::ofstream(d / "script.txt") << "1 wait:soon"; },
       headless,
       {2},
       2,
       ""},
      {"help",
       nothing,
       {"--help"},
       {1},
       1,
       "kopflos: cannot write to standard output: Broken pipe\n"},
  };
  const std::string name = "broken-pipe-" + std::to_string(getpid());
  for (const BrokenPipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path directory = freshRunDirectory(name);
    std::ofstream(directory / "script.txt") << "1 shot:play <esc> x y n";
    c.prepare(directory);
    const Ending ending = runWithBrokenPipe(directory, c.options, c.onBrokenPipe);
    EXPECT_EQ(ending.signalNumber, 0) << "ended by a signal";
    EXPECT_EQ(ending.exitStatus, c.exitStatus);
    EXPECT_EQ(ending.standardError, withDirectory(c.error, directory));
  }
  fs::remove_all(freshRunDirectory(name));
}

}  // namespace
