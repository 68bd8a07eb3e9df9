// Runs the program on a machine over a host: the part every build of the game shares.
#pragma once

#include <functional>
#include <memory>

#include "app/lib/options.h"
#include "host/headless/headless_host.h"
#include "host/host.h"
#include "machine/machine.h"

// A host made for a run, what it keeps to write out at the end, and the machine's time of day.
struct MadeHost {
  std::unique_ptr<host::Host> host;
  host::HeadlessHost* headless = nullptr;  // the same host when it is headless, for its port trace
  std::function<void()> finish;            // writes out what the host captured
  double timeOfDaySeconds = 12 * 3600.0;
};

// Makes a headless host (or one built on it) from its settings.
using HeadlessMaker =
    std::function<std::unique_ptr<host::HeadlessHost>(const host::HeadlessSettings& settings)>;

// The headless host the options ask for, made by `make` (by default a plain one); the time of
// day is the options', else the script's recording's, else noon. Throws Stop for a script or
// capture it cannot use.
MadeHost makeHeadlessHost(const Options& options, const HeadlessMaker& make = {});

// Makes the host, runs the program on a machine set up as `config` says (with the host's time
// of day), writes out the captures however the run ended, and returns the exit status. Every
// failure is said in one line on standard error.
int runOnMadeHost(const std::function<MadeHost()>& makeHost, machine::MachineConfig config);

// Says on standard error why the host stopped the run (a window closed by the user needs no
// word) and gives the exit status.
int reportStop(const host::Stop& stop);
