// The base of the test hosts: real time that jumps to each moment the machine's clock waits for.
#pragma once

#include <algorithm>

#include "host/host.h"

namespace testing_support {

// A host without an outside world, as the headless one is: nothing comes in, time only jumps.
class JumpingHost : public host::Host {
 public:
  double realSeconds() override { return nowSeconds; }
  bool followsRealTime() const override { return false; }
  void sleepUntil(double untilSeconds, host::Wait) override {
    nowSeconds = std::max(nowSeconds, untilSeconds);
  }
  void takeInput(host::Input& into) override { into = {}; }

  double nowSeconds = 0;  // the time it was last asked to sleep to
};

}  // namespace testing_support
