// Runs the kopflos executable headless for end-to-end tests and collects what it wrote.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/child_process.h"
#include "tools/make-assets/data_files.h"

namespace testing_support {

namespace fs = std::filesystem;

// One headless run in a fresh directory holding copies of the game's data files.
struct HeadlessRun {
  fs::path directory;  // the run's data directory; shots/, audio/ and the logs are inside
  int exitStatus = -1;
  std::string standardError;

  std::string transcript() const { return readFile(directory / "transcript.txt"); }
  std::vector<std::string> transcriptLines() const {
    std::vector<std::string> lines;
    std::istringstream in(transcript());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  fs::path shot(const std::string& name) const { return directory / "shots" / (name + ".png"); }
  fs::path audio(int number) const {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.wav", number);
    return directory / "audio" / name;
  }
  std::string ports() const { return readFile(directory / "ports.txt"); }

  static std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
};

// The run directories this process made, removed as it ends.
class RunDirectories {
 public:
  ~RunDirectories() {
    for (const fs::path& directory : made_) {
      std::error_code ignored;
      fs::remove_all(directory, ignored);
    }
  }
  void add(const fs::path& directory) { made_.push_back(directory); }
  // Leaves `directory` for a person to look into after a failure.
  void keep(const fs::path& directory) { std::erase(made_, directory); }

 private:
  std::vector<fs::path> made_;
};

inline RunDirectories& runDirectories() {
  static RunDirectories directories;
  return directories;
}

// The program a headless run starts: this build's executable, or another build's (a cross build
// under its emulator, a package's) with the folder its data files stand in.
struct Program {
  std::vector<std::string> command = {KOPFLOS_BINARY};  // a wrapper's words, then the executable
  fs::path dataDirectory = KOPFLOS_DATA_DIR;            // where the program's data files are
};

// A fresh run directory named after the test and this process, with the data files copied in
// from `dataDirectory`: two suites run at once on one machine never share one.
inline fs::path freshRunDirectory(const std::string& name,
                                  const fs::path& dataDirectory = KOPFLOS_DATA_DIR) {
  const fs::path directory = fs::temp_directory_path() /
                             ("kopflos-e2e-" + name + "-" + std::to_string(currentProcessId()));
  fs::remove_all(directory);
  fs::create_directories(directory);
  runDirectories().add(directory);
  for (const std::string_view file : dataFileNames) {
    const fs::path from = dataDirectory / file;
    if (fs::exists(from)) fs::copy_file(from, directory / file);
  }
  return directory;
}

// Runs `kopflos --headless` (or `program`) on `script` in `directory` with the given extra options
// (shell words, see shellWords) and environment assignments (e.g. "BLASTER=A220 D1"; "-BLASTER"
// unsets it). A run that hangs is stopped and gives status 124, as `timeout` does.
inline HeadlessRun runHeadless(const fs::path& directory, const std::string& script,
                               const std::string& extraOptions = "",
                               const std::vector<std::string>& environment = {},
                               const Program& program = {}) {
  HeadlessRun run;
  run.directory = directory;
  std::ofstream(directory / "script.txt", std::ios::binary) << script;
  ChildOptions child;
  for (const std::string& entry : environment) {
    if (entry.starts_with('-')) {
      child.unsetEnvironment.push_back(entry.substr(1));
    } else {
      child.setEnvironment.push_back(entry);
    }
  }
  const std::string d = directory.string();
  std::vector<std::string> arguments = program.command;
  const std::vector<std::string> options = {"--headless",
                                            "--script",
                                            d + "/script.txt",
                                            "--data",
                                            d,
                                            "--shots",
                                            d + "/shots",
                                            "--transcript",
                                            d + "/transcript.txt",
                                            "--audio",
                                            d + "/audio",
                                            "--ports",
                                            d + "/ports.txt"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const ShellWords extra = shellWords(extraOptions);
  arguments.insert(arguments.end(), extra.words.begin(), extra.words.end());
  child.standardInput = extra.standardInput;
  child.standardError = directory / "stderr.txt";
  run.exitStatus = runChild(arguments, child);
  run.standardError = HeadlessRun::readFile(directory / "stderr.txt");
  return run;
}

}  // namespace testing_support
