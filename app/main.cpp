// kopflos: reads the options and runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/lib/options.h"
#include "app/lib/run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const ParsedOptions parsed = parseOptions(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kopflos: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(helpText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::fputs(versionText().c_str(), stdout);
    return 0;
  }
  return runKopflos(parsed.options);
}
