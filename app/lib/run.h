// Runs the game on the machine and host the options ask for.
#pragma once

#include "app/lib/options.h"

// Runs the whole program and returns the process exit status.
int runKopflos(const Options& options);
