// The start of the process on Linux: its arguments as they came, SIGPIPE ignored.
#include <csignal>

#include "app/lib/process_start.h"

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void prepareProcess() {
  // A pipe whose reader went away is a write error each capture reports and the run survives
  // to end its recording, not a signal that ends the process without a word.
  std::signal(SIGPIPE, SIG_IGN);
}

std::filesystem::path executablePath() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
}
