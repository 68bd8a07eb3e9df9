// The base of the test hosts: time that jumps to each moment waited for, and the session's hooks.
#pragma once

#include <algorithm>

#include "host/host.h"
#include "host/session_hooks.h"

namespace testing_support {

// A host without an outside world, as the headless one is: nothing comes in, time only jumps. A
// machine takes it as both its host and its hooks.
class JumpingHost : public host::Host, public host::SessionHooks {
 public:
  double pacedSeconds() override { return nowSeconds; }
  bool followsRealTime() const override { return false; }
  void sleepUntil(double untilSeconds, host::Wait) override {
    nowSeconds = std::max(nowSeconds, untilSeconds);
  }
  void takeInput(host::Input& into) override { into = {}; }

  double nowSeconds = 0;  // the time it was last asked to sleep to
};

}  // namespace testing_support
