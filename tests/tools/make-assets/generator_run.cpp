// Runs the asset generator for the asset tests.
#include "generator_run.h"

#include <stdexcept>

#include "testkit/child_process.h"

namespace assettest {

std::filesystem::path makeTemporaryDirectory() {
  // A name no other test process and no earlier call of this one takes.
  static int made = 0;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() /
        ("kopflos-assets-" + std::to_string(testing_support::currentProcessId()) + "-" +
         std::to_string(made++));
    if (std::filesystem::create_directory(directory)) return directory;
  }
  throw std::runtime_error("no fresh temporary directory");
}

int runGenerator(const std::string& arguments, const std::filesystem::path& errorFile) {
  const testing_support::ShellWords words = testing_support::shellWords(arguments);
  std::vector<std::string> command = {KOPFLOS_MAKE_ASSETS};
  command.insert(command.end(), words.words.begin(), words.words.end());
  testing_support::ChildOptions options;
  options.standardError = errorFile;
  return testing_support::runChild(command, options);
}

std::string quoted(const std::filesystem::path& path) {
  // Appended in steps: GCC 12 at -O3 warns of an overlap (-Wrestrict) in "'" + text + "'".
  std::string word = "'";
  word += path.string();
  word += '\'';
  return word;
}

}  // namespace assettest
