// Builds the host and the machine from the options, runs the program and reports how it ended.
#include "app/lib/run.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/lib/run_on_host.h"
#include "host/headless/headless_host.h"
#include "host/sdl/sdl_host.h"
#include "host/time_of_day.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The game's data: beside the executable in a build, in share/kopflos when installed.
fs::path defaultDataDir() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return fs::current_path(error);
  const fs::path beside = executable.parent_path();
  if (fs::exists(beside / "Song.wav", error)) return beside;
  const fs::path installed = beside.parent_path() / "share" / "kopflos";
  if (fs::is_directory(installed, error)) return installed;
  return beside;
}

double localTimeOfDaySeconds() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto fraction = std::chrono::duration<double>(now.time_since_epoch()).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         (fraction - std::floor(fraction));
}

std::vector<std::string> hostEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

// The window's time of day as a recording writes it, so that its replay starts the same.
double windowTimeOfDay(const Options& options) {
  const double seconds = options.clockSeconds.value_or(localTimeOfDaySeconds());
  return host::parseTimeOfDay(host::formatTimeOfDay(seconds)).value_or(seconds);
}

// The host the options ask for, and the time of day its machine starts at.
struct MadeHost {
  std::unique_ptr<host::Host> host;
  host::HeadlessHost* headless = nullptr;
  host::SdlHost* window = nullptr;
  double timeOfDaySeconds = 12 * 3600.0;
};

MadeHost makeHost(const Options& options) {
  MadeHost made;
  if (!options.headless) {
    host::SessionSettings session;
    session.recordPath = options.recordFile;
    session.replayPath = options.replayFile;
    session.transcriptPath = options.transcriptFile;
    session.timeOfDaySeconds = windowTimeOfDay(options);
    auto window = std::make_unique<host::SdlHost>(
        "Kopflos", host::sdl::DisplaySettings{.scaling = options.scaling}, session);
    made.window = window.get();
    // A replay starts at the recorded time of day unless the command line sets one.
    made.timeOfDaySeconds = options.clockSeconds
                                ? session.timeOfDaySeconds
                                : window->recordedClockSeconds().value_or(session.timeOfDaySeconds);
    made.host = std::move(window);
    return made;
  }
  host::HeadlessSettings settings;
  settings.scriptPath = options.script;
  settings.shotsDir = options.shotsDir;
  settings.transcriptPath = options.transcriptFile;
  settings.audioDir = options.audioDir;
  settings.portTracePath = options.portsFile;
  settings.clockSeconds = options.clockSeconds;
  auto headless = std::make_unique<host::HeadlessHost>(settings);
  made.headless = headless.get();
  made.timeOfDaySeconds =
      options.clockSeconds.value_or(headless->recordedClockSeconds().value_or(12 * 3600.0));
  made.host = std::move(headless);
  return made;
}

int runProgramOn(const MadeHost& made, const Options& options) {
  machine::MachineConfig config;
  config.timeOfDaySeconds = made.timeOfDaySeconds;
  config.environment = hostEnvironment();
  config.currentDirectory = options.dataDir.empty() ? defaultDataDir() : fs::path(options.dataDir);
  config.card = {options.cardPresent, static_cast<uint16_t>(options.cardPort), options.cardDma};
  std::error_code error;
  if (!fs::is_directory(config.currentDirectory, error)) {
    std::fprintf(stderr, "kopflos: data directory %s not found\n", config.currentDirectory.c_str());
    return 2;
  }
  return runProgramOnHost(*made.host, config, made.headless);
}

}  // namespace

int runKopflos(const Options& options) {
  try {
    const MadeHost made = makeHost(options);
    int status = 0;
    try {
      status = runProgramOn(made, options);
    } catch (const host::Stop& stop) {
      status = reportStop(stop);
    }
    // However the run ended, the captures are written out; one that cannot be written fails it.
    try {
      if (made.headless) made.headless->finish();
      if (made.window) made.window->finish();
    } catch (const host::Stop& stop) {
      status = reportStop(stop);
    }
    return status;
  } catch (const host::Stop& stop) {
    return reportStop(stop);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kopflos: %s\n", error.what());
    return 1;
  }
}
