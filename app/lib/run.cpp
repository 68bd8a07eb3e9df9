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

#include "app/lib/process_start.h"
#include "app/lib/run_on_host.h"
#include "app/lib/window_settings.h"
#include "host/native_file.h"
#include "host/sdl/sdl_host.h"
#include "host/time_of_day.h"
#include "machine/vga_font.h"
#include "session/session.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Where the game's data is found without --data, and whether it is the installed copy.
struct DataDir {
  fs::path path;
  bool installed = false;
};

// The game's data: beside the executable in a build, in share/kopflos when installed.
DataDir defaultDataDir() {
  std::error_code error;
  const fs::path executable = executablePath();
  if (executable.empty()) return {fs::current_path(error)};
  const fs::path beside = executable.parent_path();
  if (fs::exists(beside / "Song.wav", error)) return {beside};
  const fs::path installed = beside.parent_path() / "share" / "kopflos";
  if (fs::is_directory(installed, error)) return {installed, true};
  return {beside};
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

// The session over the window host the options ask for, and the time of day its machine
// starts at.
MadeSession makeWindowSession(const Options& options) {
  session::SessionSettings settings;
  settings.recordPath = options.recordPath;
  settings.replayPath = options.replayPath;
  settings.transcriptPath = options.transcriptPath;
  settings.recordTimeOfDaySeconds = windowTimeOfDay(options);
  host::WindowSettings window;
  setPlayerSettings(window, options);
  // The window's notices are written in the emulated PC's own font.
  window.noticeGlyphs = machine::vgaFont8x16;
  // A new player learns in the intro that Tab held skips it.
  window.introHint = true;
  MadeSession made;
  // The session's files are opened first: one that cannot be used ends the run before a window
  // opens. The display scales as the player's settings say, so the two never disagree.
  made.session = std::make_unique<session::Session>(settings, [&window] {
    return std::unique_ptr<host::Host>(std::make_unique<host::SdlHost>(
        "Kopflos", host::DisplaySettings{.scaling = window.player.scaling}, window));
  });
  // A replay starts at the recorded time of day unless the command line sets one.
  made.timeOfDaySeconds =
      options.clockSeconds
          ? settings.recordTimeOfDaySeconds
          : made.session->recordedClockSeconds().value_or(settings.recordTimeOfDaySeconds);
  return made;
}

}  // namespace

int runKopflos(const Options& options) {
  machine::MachineConfig config;
  config.environment = hostEnvironment();
  if (options.dataDir.empty()) {
    const DataDir data = defaultDataDir();
    config.currentDirectory = data.path;
    // The installed data is the package's: the game reads it and makes nothing there, even as
    // root, where a data directory of the player's own keeps the game's rules for files.
    config.driveReadOnly = data.installed;
  } else {
    config.currentDirectory = host::pathFromUtf8(options.dataDir);
  }
  config.card = {options.cardPresent, static_cast<uint16_t>(options.cardPort), options.cardDma};
  return runOnMadeSession(
      [&options] {
        return options.headless ? makeHeadlessSession(options) : makeWindowSession(options);
      },
      config);
}
