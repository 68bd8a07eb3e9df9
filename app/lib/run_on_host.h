// Runs the program on a machine over a host that is already made: the part every build shares.
#pragma once

#include "host/headless/headless_host.h"
#include "host/host.h"
#include "machine/machine.h"

// Runs the program on a machine made from `config` over `host`, tracing its ports into
// `tracing` when that host traces them, and returns the program's exit status; a Stop thrown by
// the host is left to the caller.
int runProgramOnHost(host::Host& host, const machine::MachineConfig& config,
                     host::HeadlessHost* tracing);

// Says on standard error why the host stopped the run (a window closed by the user needs no
// word) and gives the exit status.
int reportStop(const host::Stop& stop);
