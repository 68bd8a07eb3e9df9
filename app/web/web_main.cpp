// The web build's entry points: the page calls them to play the game or to run a key script.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/lib/options.h"
#include "app/lib/run_on_host.h"
#include "host/time_of_day.h"
#include "host/web/page_canvas.h"
#include "host/web/page_script_host.h"
#include "host/web/web_host.h"
#include "session/session.h"

namespace {

// Where the page keeps the game's data files, a script run's files and the recording of play.
constexpr const char* dataDir = "/data";
constexpr const char* runDir = "/run";
constexpr const char* recordingPath = "/tmp/recording.txt";
constexpr const char* transcriptPath = "/tmp/transcript.txt";

// The session of the game being played, for its recording; none between games.
session::Session* playing = nullptr;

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

// Plays the game in real time on the page from `timeOfDaySeconds`, recording its keys in
// /tmp/recording.txt; returns the exit status.
EMSCRIPTEN_KEEPALIVE int kopflos_play(double timeOfDaySeconds) {
  const Options options;
  return runOnMadeSession(
      [timeOfDaySeconds] {
        session::SessionSettings settings;
        settings.recordPath = recordingPath;
        // The texts it prints too, so a recording's replay elsewhere can be held to them.
        settings.transcriptPath = transcriptPath;
        // The recording's clock is written to the hundredth, so its replay starts the same.
        const double timeOfDay = host::parseTimeOfDay(host::formatTimeOfDay(timeOfDaySeconds))
                                     .value_or(timeOfDaySeconds);
        settings.recordTimeOfDaySeconds = timeOfDay;
        MadeSession made;
        host::WebHost* page = nullptr;
        made.session = std::make_unique<session::Session>(settings, [&page] {
          auto webHost = std::make_unique<host::WebHost>();
          page = webHost.get();
          return std::unique_ptr<host::Host>(std::move(webHost));
        });
        // A tap's hold is counted in the machine's time, whatever its lag behind the page.
        made.session->tellMachineTime(*page);
        made.timeOfDaySeconds = timeOfDay;
        playing = made.session.get();
        made.finishBackEnd = [] { playing = nullptr; };
        return made;
      },
      pageMachine(options));
}

// The recording of the game being played so far, ended at the machine's present time; empty
// while none is played.
EMSCRIPTEN_KEEPALIVE const char* kopflos_recording() {
  static std::string text;
  text = playing ? playing->recordingSoFar() : "";
  return text.c_str();
}

// Draws the last frame again whole on the page's canvas, which the page has just resized.
EMSCRIPTEN_KEEPALIVE void kopflos_redraw_page() {
  host::web::redrawPageCanvas();
}

// The transcript of the game being played so far; empty while none is played.
EMSCRIPTEN_KEEPALIVE const char* kopflos_transcript() {
  static std::string text;
  text.clear();
  if (playing) {
    playing->flushTranscript();
    std::ifstream file(transcriptPath, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  return text.c_str();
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
  return runOnMadeSession(
      [&options] {
        host::PageScriptHost* page = nullptr;
        MadeSession made = makeHeadlessSession(options, [&page] {
          auto pageHost = std::make_unique<host::PageScriptHost>();
          page = pageHost.get();
          return std::unique_ptr<host::Host>(std::move(pageHost));
        });
        made.finishBackEnd = [page] { page->drawLastFrame(); };
        return made;
      },
      pageMachine(options));
}

}  // extern "C"
