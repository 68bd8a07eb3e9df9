// The headless back end: a host without an outside world, whose real time jumps to each moment it
// is asked to sleep to.
#pragma once

#include <algorithm>

#include "host/host.h"

namespace host {

// Real time that jumps, no input, and a screen and sound that go nowhere: with a session over it,
// the headless runner; a host that draws or plays somewhere (the page's script runs) overrides
// present() or queueAudio().
class JumpingHost : public Host {
 public:
  // The moment it was last asked to sleep to.
  double pacedSeconds() override { return nowSeconds_; }
  // Nothing outside ends an endless sleep.
  bool followsRealTime() const override { return false; }
  // Jumps to `untilSeconds`.
  void sleepUntil(double untilSeconds, Wait why) override {
    (void)why;
    nowSeconds_ = std::max(nowSeconds_, untilSeconds);
  }
  // Nothing comes from outside.
  void takeInput(Input& into) override { into = Input{}; }
  // Nothing shows it.
  void present(const Frame& frame) override { (void)frame; }
  // Nothing plays it.
  void queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) override {
    (void)bytes, (void)rateHz, (void)channelCount;
  }

 private:
  double nowSeconds_ = 0;
};

}  // namespace host
