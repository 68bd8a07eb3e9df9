// kopflos: reads the options and runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/lib/options.h"
#include "app/lib/process_start.h"
#include "app/lib/run.h"

namespace {

// Prints the help or the version text; a standard output that cannot take it is said, as a
// capture that cannot be written is.
int printText(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::perror("kopflos: cannot write to standard output");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  prepareProcess();
  const std::vector<std::string> arguments = commandLineArguments(argc, argv);
  const ParsedOptions parsed = parseOptions(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kopflos: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) return printText(helpText());
  if (parsed.options.version) return printText(versionText());
  return runKopflos(parsed.options);
}
