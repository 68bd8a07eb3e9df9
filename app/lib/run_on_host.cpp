// The program's run on a machine, and how a run stopped by its host is reported.
#include "app/lib/run_on_host.h"

#include <cstdio>

#include "game/main_program.h"
#include "platform/platform.h"
#include "platform/program_end.h"

int runProgramOnHost(host::Host& host, const machine::MachineConfig& config,
                     host::HeadlessHost* tracing) {
  machine::Machine machine(host, config);
  if (tracing && tracing->tracesPorts()) {
    machine.bus().setTrace([tracing](bool isWrite, uint16_t port, uint8_t value) {
      tracing->portAccess(isWrite, port, value);
    });
  }
  // Detached however the run ends, before the machine goes.
  struct Attachment {
    explicit Attachment(machine::Machine& attached) { attachMachine(attached); }
    ~Attachment() { detachMachine(); }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
  } attachment(machine);
  int status = 0;
  try {
    runProgram();
  } catch (const ProgramEnd& end) {
    status = end.exitStatus;
    if (!end.message.empty()) {
      machine.presentIfChanged(true);
      host.holdLastScreen(end.message);
    }
  }
  return status;
}

int reportStop(const host::Stop& stop) {
  if (!stop.reason.empty() && stop.exitStatus != 0) {
    std::fprintf(stderr, "kopflos: %s\n", stop.reason.c_str());
  }
  return stop.exitStatus;
}
