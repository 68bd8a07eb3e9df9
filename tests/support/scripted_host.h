// A host for tests: a virtual clock that waits move, and key events that arrive at set times.
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "host/host.h"

namespace testing_support {

class ScriptedHost : public host::Host {
 public:
  struct TimedKey {
    double atSeconds;
    host::KeyEvent event;
  };

  double now() override { return nowSeconds; }

  // Moves to the deadline or the next key, whichever is first. Like a script that ran out, a
  // wait for input with no key left to come ends the test's run through Stop once the program
  // has gone on waiting for a second.
  void wait(double untilSeconds, host::Wait why) override {
    ++waits;
    lastWait = why;
    double target = untilSeconds;
    if (!keys.empty()) {
      target = std::min(target, keys.front().atSeconds);
      outOfKeysSinceSeconds = -1;
    } else if (why == host::Wait::input || why == host::Wait::timed) {
      if (outOfKeysSinceSeconds < 0) outOfKeysSinceSeconds = nowSeconds;
      if (nowSeconds >= outOfKeysSinceSeconds + 1.0) throw host::Stop{3, "no more keys"};
      target = std::min(target, outOfKeysSinceSeconds + 1.0);
    }
    if (std::isinf(target)) throw host::Stop{3, "nothing more to come"};
    nowSeconds = std::max(nowSeconds + 1e-6, target);
  }

  void takeInput(host::Input& into) override {
    into = {};
    while (!keys.empty() && keys.front().atSeconds <= nowSeconds) {
      into.keys.push_back(keys.front().event);
      keys.pop_front();
    }
  }

  void present(const host::Frame&) override { ++presents; }
  void queueAudio(std::span<const uint8_t> bytes, int, int) override { queued += bytes.size(); }
  uint64_t audioBytesPlayed() override { return queued; }

  // Types `biosWord` (down and up) at `atSeconds`; events must be added in time order.
  void typeAt(double atSeconds, uint16_t biosWord) {
    const int id = nextId++;
    keys.push_back({atSeconds, {true, id, biosWord}});
    keys.push_back({atSeconds, {false, id, biosWord}});
  }

  double nowSeconds = 0;
  double outOfKeysSinceSeconds = -1;
  std::deque<TimedKey> keys;
  int waits = 0;
  int presents = 0;
  host::Wait lastWait = host::Wait::input;
  uint64_t queued = 0;
  int nextId = 1;
};

}  // namespace testing_support
