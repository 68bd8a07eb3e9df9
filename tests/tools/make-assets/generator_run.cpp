// Runs the asset generator through the shell for the asset tests.
#include "generator_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>

namespace assettest {

std::filesystem::path makeTemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kopflos-assets-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

int runGenerator(const std::string& arguments, const std::filesystem::path& errorFile) {
  const std::string command =
      std::string("'") + KOPFLOS_MAKE_ASSETS + "' " + arguments + " 2>'" + errorFile.string() + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

}  // namespace assettest
