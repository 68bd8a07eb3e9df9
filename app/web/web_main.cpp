// The web build's entry points: the page calls them to play the game or to run a key script.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/lib/options.h"
#include "app/lib/run_on_host.h"
#include "host/web/page_script_host.h"
#include "host/web/web_host.h"

namespace {

// Where the page keeps the game's data files and a script run's files.
constexpr const char* dataDir = "/data";
constexpr const char* runDir = "/run";

// The machine of a page: its data in the page's files; a page has no environment of its own,
// so the machine sets up its card as on a PC whose start-up file does.
machine::MachineConfig pageMachine(const Options& options) {
  machine::MachineConfig config;
  config.currentDirectory = options.dataDir.empty() ? dataDir : options.dataDir;
  config.card = {options.cardPresent, static_cast<uint16_t>(options.cardPort), options.cardDma};
  return config;
}

}  // namespace

extern "C" {

// Plays the game in real time on the page from `timeOfDaySeconds`; returns the exit status.
EMSCRIPTEN_KEEPALIVE int kopflos_play(double timeOfDaySeconds) {
  const Options options;
  return runOnMadeHost(
      [timeOfDaySeconds] {
        MadeHost made;
        made.host = std::make_unique<host::WebHost>();
        made.timeOfDaySeconds = timeOfDaySeconds;
        return made;
      },
      pageMachine(options));
}

// Runs the script in /run/script.txt as `kopflos --headless` does with `extraOption` and
// `extraValue` (a --clock and its value, or two empty words), writing its captures to /run;
// returns the exit status the native runner gives.
EMSCRIPTEN_KEEPALIVE int kopflos_run_script(const char* extraOption, const char* extraValue) {
  // The run's files are named as a native run in that directory names them, so its messages
  // read the same.
  if (chdir(runDir) != 0) {
    std::fprintf(stderr, "kopflos: cannot enter %s\n", runDir);
    return 1;
  }
  std::vector<std::string> arguments{"--headless",     "--script", "script.txt",
                                     "--shots",        "shots",    "--transcript",
                                     "transcript.txt", "--audio",  "audio"};
  if (*extraOption != '\0') arguments.insert(arguments.end(), {extraOption, extraValue});
  const ParsedOptions parsed = parseOptions(arguments);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kopflos: %s\n", parsed.error.c_str());
    return 2;
  }
  const Options& options = parsed.options;
  return runOnMadeHost(
      [&options] {
        host::PageScriptHost* page = nullptr;
        MadeHost made = makeHeadlessHost(options, [&page](const host::HeadlessSettings& settings) {
          auto pageHost = std::make_unique<host::PageScriptHost>(settings);
          page = pageHost.get();
          return pageHost;
        });
        made.finish = [page, finishHeadless = made.finish] {
          page->drawLastFrame();
          finishHeadless();
        };
        return made;
      },
      pageMachine(options));
}

}  // extern "C"
