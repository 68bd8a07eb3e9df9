// The program the golden runs play: this build's kopflos, or another build's named by environment
// variables.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/run_kopflos.h"

namespace golden_runs {

namespace fs = std::filesystem;
using testing_support::Program;

// The variable's value, or empty when it is not set.
inline std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The program the golden runs test: this build's, or another build of the game named by
// KOPFLOS_GOLDEN_PROGRAM (a cross build, a package's executable), started through the words of
// KOPFLOS_GOLDEN_RUNNER (an emulator such as Wine or qemu, with its options; split at blanks),
// its data files in KOPFLOS_GOLDEN_DATA (by default the executable's own folder).
inline Program programUnderTest() {
  const std::string executable = environmentValue("KOPFLOS_GOLDEN_PROGRAM");
  if (executable.empty()) return {};
  Program program;
  program.command.clear();
  std::istringstream runner(environmentValue("KOPFLOS_GOLDEN_RUNNER"));
  for (std::string word; runner >> word;) program.command.push_back(word);
  program.command.push_back(executable);
  const std::string data = environmentValue("KOPFLOS_GOLDEN_DATA");
  program.dataDirectory = data.empty() ? fs::path(executable).parent_path() : fs::path(data);
  return program;
}

// The program's command as one line, for a failure's message.
inline std::string commandLine(const Program& program) {
  std::string line;
  for (const std::string& word : program.command) line += (line.empty() ? "" : " ") + word;
  return line;
}

}  // namespace golden_runs
