// The program's run on a machine over a made host, and how a run that stopped is reported.
#include "app/lib/run_on_host.h"

#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/lib/data_files.h"
#include "game/main_program.h"
#include "host/jumping_host.h"
#include "host/native_file.h"
#include "platform/platform.h"
#include "platform/program_end.h"

namespace {

// Runs the program on a machine over `made`; a Stop thrown by the host is left to the caller.
int runProgramOn(const MadeSession& made, const machine::MachineConfig& config) {
  std::error_code error;
  if (!std::filesystem::is_directory(config.currentDirectory, error)) {
    std::fprintf(stderr, "kopflos: data directory %s not found\n",
                 host::utf8Of(config.currentDirectory).c_str());
    return 2;
  }
  // The session is both the machine's host (wrapping the back end) and its hooks.
  session::Session& session = *made.session;
  machine::Machine machine(session, session, config);
  if (session.tracesPorts()) {
    machine.bus().setTrace([&session](bool isWrite, uint16_t port, uint8_t value) {
      session.portAccess(isWrite, port, value);
    });
  }
  // Detached however the run ends, before the machine goes.
  struct Attachment {
    explicit Attachment(machine::Machine& attached) { attachMachine(attached); }
    ~Attachment() { detachMachine(); }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
  } attachment(machine);
  try {
    runProgram();
  } catch (const ProgramEnd& end) {
    if (!end.message.empty()) {
      machine.presentIfChanged(true);
      session.holdLastScreen(end.message);
    }
    return end.exitStatus;
  }
  return 0;
}

}  // namespace

session::SessionSettings headlessSessionSettings(const Options& options) {
  session::SessionSettings settings;
  settings.scriptPath = options.scriptPath;
  settings.shotsDir = options.shotsDir;
  settings.transcriptPath = options.transcriptPath;
  settings.audioDir = options.audioDir;
  settings.portTracePath = options.portTracePath;
  settings.clockSeconds = options.clockSeconds;
  return settings;
}

MadeSession makeHeadlessSession(const Options& options, const session::Session::HostMaker& make) {
  MadeSession made;
  made.session = std::make_unique<session::Session>(
      headlessSessionSettings(options), make ? make : [] {
        return std::unique_ptr<host::Host>(std::make_unique<host::JumpingHost>());
      });
  made.timeOfDaySeconds =
      options.clockSeconds.value_or(made.session->recordedClockSeconds().value_or(12 * 3600.0));
  return made;
}

int runOnMadeSession(const std::function<MadeSession()>& makeSession,
                     machine::MachineConfig config) {
  // First of all, before a window opens: the game would otherwise meet every file empty.
  std::error_code unreadable;
  if (std::filesystem::is_directory(config.currentDirectory, unreadable)) {
    if (const auto line = noDataFilesLine(config.currentDirectory)) {
      std::fprintf(stderr, "kopflos: %s\n", line->c_str());
    }
  }
  try {
    const MadeSession made = makeSession();
    config.timeOfDaySeconds = made.timeOfDaySeconds;
    int status = 0;
    try {
      status = runProgramOn(made, config);
    } catch (const host::Stop& stop) {
      status = reportStop(stop);
    }
    // However the run ended, the captures are written out; one that cannot be written fails it.
    try {
      if (made.finishBackEnd) made.finishBackEnd();
      made.session->finish();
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

int reportStop(const host::Stop& stop) {
  if (!stop.reason.empty() && stop.exitStatus != 0) {
    std::fprintf(stderr, "kopflos: %s\n", stop.reason.c_str());
  }
  return stop.exitStatus;
}
