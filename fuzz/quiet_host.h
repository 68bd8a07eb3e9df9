// A host for the fuzz targets: a clock that stands still, no input, and nothing shown or heard.
#pragma once

#include <cstdint>
#include <span>

#include "host/host.h"
#include "host/session_hooks.h"

namespace fuzz_support {

// Parsers of files and settings never wait; a wait here means one would hang the real program.
// A machine takes it as both its host and its hooks.
class QuietHost : public host::Host, public host::SessionHooks {
 public:
  double pacedSeconds() override { return 0.0; }
  bool followsRealTime() const override { return false; }
  // Ends the run through Stop, which no target catches, so the wait shows as a finding.
  host::WaitPlan planWait(double, double, host::Wait) override {
    throw host::Stop{3, "a parser waited"};
  }
  void sleepUntil(double, host::Wait) override {}
  void takeInput(host::Input& into) override { into = host::Input{}; }
  void present(const host::Frame&) override {}
  void queueAudio(std::span<const uint8_t>, int, int) override {}
};

}  // namespace fuzz_support
