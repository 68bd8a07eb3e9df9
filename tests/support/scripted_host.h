// A host for tests: real time that jumps as the machine waits, and keys that come at set times.
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "host/host.h"
#include "host/session_hooks.h"
#include "support/jumping_host.h"

namespace testing_support {

class ScriptedHost : public testing_support::JumpingHost {
 public:
  struct TimedKey {
    double atSeconds;
    host::KeyEvent event;
  };

  // The keys come at their moments. Like a script that ran out, a wait for input with no key
  // left to come ends the test's run through Stop once the program has gone on waiting for a
  // second.
  host::WaitPlan planWait(double now, double untilSeconds, host::Wait why) override {
    ++waits;
    lastWait = why;
    nowSeconds = now;
    if (!keys.empty()) {
      outOfKeysSinceSeconds = -1;
      return host::WaitPlan{.untilSeconds = untilSeconds};
    }
    if (why == host::Wait::input || why == host::Wait::timed) {
      if (outOfKeysSinceSeconds < 0) outOfKeysSinceSeconds = nowSeconds;
      if (nowSeconds >= outOfKeysSinceSeconds + 1.0) throw host::Stop{3, "no more keys"};
      return host::WaitPlan{.untilSeconds = std::min(untilSeconds, outOfKeysSinceSeconds + 1.0),
                            .limitSeconds = outOfKeysSinceSeconds + 1.0};
    }
    if (std::isinf(untilSeconds)) throw host::Stop{3, "nothing more to come"};
    return host::WaitPlan{.untilSeconds = untilSeconds};
  }
  double nextScheduledKeySeconds(double now) override {
    for (const TimedKey& key : keys) {
      if (key.atSeconds > now) return key.atSeconds;
    }
    return std::numeric_limits<double>::infinity();
  }
  void takeScheduledKeys(double now, std::vector<host::KeyEvent>& into) override {
    while (!keys.empty() && keys.front().atSeconds <= now) {
      into.push_back(keys.front().event);
      keys.pop_front();
    }
  }

  void present(const host::Frame&) override { ++presents; }
  void queueAudio(std::span<const uint8_t> bytes, int, int) override { queued += bytes.size(); }

  // Types `biosWord` (down and up) at `atSeconds`; events must be added in time order.
  void typeAt(double atSeconds, uint16_t biosWord) {
    const int id = nextId++;
    keys.push_back({atSeconds, {true, id, biosWord}});
    keys.push_back({atSeconds, {false, id, biosWord}});
  }

  double outOfKeysSinceSeconds = -1;
  std::deque<TimedKey> keys;
  int waits = 0;
  int presents = 0;
  host::Wait lastWait = host::Wait::input;
  uint64_t queued = 0;
  int nextId = 1;
};

}  // namespace testing_support
