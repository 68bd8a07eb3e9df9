// The clock's pacing on a host that follows real time: waits that may end a frame early, quiet
// waits that may end late, and the keys and lag rule around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "support/clocked_host.h"
#include "support/jumping_host.h"

namespace {

using machine::Pacing;

// Real time stands still until the clock sleeps; a key typed at `keyAtSeconds` cuts the sleep
// that passes it short and is handed over at the next look.
class RealTimeHost : public testing_support::JumpingHost {
 public:
  bool followsRealTime() const override { return true; }
  void sleepUntil(double untilSeconds, host::Wait why) override {
    sleeps.push_back(untilSeconds);
    if (keyAtSeconds && *keyAtSeconds <= untilSeconds) {
      nowSeconds = std::max(nowSeconds, *keyAtSeconds);
      keyAtSeconds.reset();
      typed.push_back(host::KeyEvent{.down = true, .keyId = 30, .biosWord = 0x1E61});
      return;
    }
    JumpingHost::sleepUntil(untilSeconds, why);
  }
  void takeInput(host::Input& into) override {
    into = host::Input{};
    into.keys = std::move(typed);
    typed.clear();
  }
  void present(const host::Frame&) override {}
  void queueAudio(std::span<const uint8_t>, int, int) override {}
  void liveKeyStamped(const host::KeyEvent&, double atSeconds, int64_t) override {
    stampedAt.push_back(atSeconds);
  }

  std::optional<double> keyAtSeconds;  // real time a key is typed
  std::vector<host::KeyEvent> typed;
  std::vector<double> sleeps;  // every moment the clock slept to, in real time
  std::vector<double> stampedAt;
};

using Clocked = testing_support::Clocked<RealTimeHost>;

TEST(ClockPacing, AFramePacedWaitSleepsOnceAFrameWhileTheMachinesTimeKeepsEachMoment) {
  Clocked host;
  // The intro's spin: a wait every 3.75 ms over a second.
  double untilSeconds = 0;
  for (int wait = 0; wait < 267; ++wait) {
    untilSeconds += 0.00375;
    host.wait(untilSeconds, host::Wait::clock, Pacing::frame);
    ASSERT_EQ(host.now(), untilSeconds);
    // Never more than a frame ahead of real time, never behind it.
    ASSERT_LE(host.now() - host.nowSeconds, machine::frameLeadSeconds);
    ASSERT_GE(host.now() - host.nowSeconds, 0.0);
  }
  EXPECT_LE(host.sleeps.size(), 71u);
  EXPECT_GE(host.sleeps.size(), 60u);
  // Each sleep goes to its wait's moment: after it the machine's time and real time agree.
  for (size_t at = 1; at < host.sleeps.size(); ++at) {
    EXPECT_GT(host.sleeps[at] - host.sleeps[at - 1], machine::frameLeadSeconds - 0.004);
  }
}

TEST(ClockPacing, WaitsForKeysAndExactWaitsNeverEndBeforeTheirMomentInRealTime) {
  const struct {
    host::Wait why;
    Pacing pacing;
  } cases[] = {{host::Wait::input, Pacing::exact},
               {host::Wait::timed, Pacing::exact},
               {host::Wait::port, Pacing::exact},
               {host::Wait::clock, Pacing::exact},
               {host::Wait::input, Pacing::quiet}};
  for (const auto& each : cases) {
    Clocked host;
    // The machine runs ahead first, as a frame-paced spin leaves it.
    host.wait(0.010, host::Wait::clock, Pacing::frame);
    ASSERT_EQ(host.nowSeconds, 0.0);
    host.wait(0.012, each.why, each.pacing);
    EXPECT_EQ(host.now(), 0.012);
    EXPECT_GE(host.nowSeconds, 0.012) << static_cast<int>(each.why);
  }
}

TEST(ClockPacing, AKeyTypedWhileTheMachineRunsAheadIsStampedAfterTheWaitThatSawItBegan) {
  Clocked host;
  host.wait(0.0105, host::Wait::clock, Pacing::frame);
  host.typed.push_back(host::KeyEvent{.down = true, .keyId = 30, .biosWord = 0x1E61});
  // Real time is still at 0: the key's moment is the grid step after the wait began.
  host.wait(0.013, host::Wait::clock, Pacing::frame);
  ASSERT_EQ(host.stampedAt.size(), 1u);
  EXPECT_DOUBLE_EQ(host.stampedAt[0], 0.011);
  EXPECT_EQ(host.now(), host.stampedAt[0]);
  host::Input input;
  host.takeDue(input);
  EXPECT_EQ(input.keys.size(), 1u);
}

TEST(ClockPacing, TheLagRuleCountsTheMachinesMomentNotTheLeadItMayKeep) {
  Clocked host;
  host.wait(0.010, host::Wait::clock, Pacing::frame);
  // The host stood still for 0.255 s of real time: short of the lag rule's 0.25 s past the
  // machine's moment, however far past the moment the lead allowed.
  host.nowSeconds = 0.255;
  host.wait(0.011, host::Wait::clock, Pacing::frame);
  host.wait(0.300, host::Wait::input);
  EXPECT_DOUBLE_EQ(host.sleeps.back(), 0.300);
  // Past it, the machine goes on where it was: its moments come later in real time.
  host.nowSeconds = 1.0;
  host.wait(0.310, host::Wait::input);
  host.wait(0.320, host::Wait::input);
  EXPECT_DOUBLE_EQ(host.sleeps.back(), 1.010);
}

TEST(ClockPacing, AQuietWaitSleepsPastItsMomentAndAKeyTypedMeanwhileKeepsItsRealMoment) {
  Clocked host;
  host.keyAtSeconds = 0.100;
  // The chooser's loop: 20 ms waits for a key with nothing else to show.
  while (host.stampedAt.empty() || host.now() < host.stampedAt[0]) {
    host.wait(host.now() + 0.020, host::Wait::input, Pacing::quiet);
  }
  ASSERT_EQ(host.stampedAt.size(), 1u);
  EXPECT_DOUBLE_EQ(host.stampedAt[0], 0.100);
  EXPECT_DOUBLE_EQ(host.now(), 0.100);
  // One sleep, cut short by the key; the waits after it caught up without sleeping.
  ASSERT_EQ(host.sleeps.size(), 1u);
  EXPECT_DOUBLE_EQ(host.sleeps[0], 0.020 + machine::quietLateSeconds);
}

}  // namespace
