// Runs the program on a machine over a host: the part every build of the game shares.
#pragma once

#include <functional>
#include <memory>

#include "app/lib/options.h"
#include "host/host.h"
#include "machine/machine.h"
#include "session/session.h"

// A session made for a run: the session over its back end, which the machine runs on (as its
// host and its hooks) and which writes out what it captured at the end, and the machine's time
// of day.
struct MadeSession {
  std::unique_ptr<session::Session> session;
  std::function<void()> finishBackEnd;  // what the back end does as the run ends, if anything
  double timeOfDaySeconds = 12 * 3600.0;
};

// The session settings of a headless run as the options ask for them.
session::SessionSettings headlessSessionSettings(const Options& options);

// The session over a host whose time jumps, made by `make` (by default a plain headless host)
// with the settings the options ask for; the time of day is the options', else the script's
// recording's, else noon. Throws Stop for a script or capture it cannot use.
MadeSession makeHeadlessSession(const Options& options,
                                const session::Session::HostMaker& make = {});

// Makes the session, runs the program on a machine set up as `config` says (with the session's
// time of day), writes out the captures however the run ended, and returns the exit status.
// Every failure is said in one line on standard error.
int runOnMadeSession(const std::function<MadeSession()>& makeSession,
                     machine::MachineConfig config);

// Says on standard error why the host stopped the run (a window closed by the user needs no
// word) and gives the exit status.
int reportStop(const host::Stop& stop);
