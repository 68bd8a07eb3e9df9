// Session hooks that pass every call on to other hooks: the base of a test's watch on a session.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/session_hooks.h"

namespace testing_support {

// Passes every hook on to `inner`; a watch overrides what it looks at.
class ForwardingHooks : public host::SessionHooks {
 public:
  // Wraps `inner`, which must outlive this.
  explicit ForwardingHooks(host::SessionHooks& inner) : innerHooks_(inner) {}

  host::WaitPlan planWait(double nowSeconds, double untilSeconds, host::Wait why) override {
    return innerHooks_.planWait(nowSeconds, untilSeconds, why);
  }
  void waitEnded(double nowSeconds, host::Wait why) override {
    innerHooks_.waitEnded(nowSeconds, why);
  }
  double nextScheduledKeySeconds(double nowSeconds) override {
    return innerHooks_.nextScheduledKeySeconds(nowSeconds);
  }
  void takeScheduledKeys(double nowSeconds, std::vector<host::KeyEvent>& into) override {
    innerHooks_.takeScheduledKeys(nowSeconds, into);
  }
  bool liveKeysPlay() override { return innerHooks_.liveKeysPlay(); }
  void liveKeyStamped(const host::KeyEvent& event, double atSeconds, int64_t steps) override {
    innerHooks_.liveKeyStamped(event, atSeconds, steps);
  }
  void textPrinted(int row, int column, int colour, std::string_view cp437Text) override {
    innerHooks_.textPrinted(row, column, colour, cp437Text);
  }

 private:
  host::SessionHooks& innerHooks_;
};

}  // namespace testing_support
