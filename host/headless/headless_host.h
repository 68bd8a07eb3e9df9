// The host without a window or audio device, for runs that go as fast as the machine can.
#pragma once

#include "host/jumping_host.h"

namespace host {

// Runs the program with a real time that jumps to each moment the machine's clock waits for;
// the session over it types the script's keys and writes the captures, so every run is
// repeatable and fast.
class HeadlessHost final : public JumpingHost {};

}  // namespace host
