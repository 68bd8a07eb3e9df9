// The keyboard read, the timed wait, the clock and the random generator.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "host/pc_keys.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "platform/services.h"
#include "platform/text.h"
#include "support/scripted_host.h"

namespace {

class Services : public ::testing::Test {
 protected:
  void SetUp() override { attachMachine(machine); }
  void TearDown() override { detachMachine(); }

  testing_support::ScriptedHost host;
  machine::Machine machine{host, machine::MachineConfig{}};
};

TEST_F(Services, ReadKeyNowGivesCharactersAndNulScanCodeForKeysWithout) {
  host.typeAt(0, 0x246A);       // j
  host.typeAt(0, host::keyUp);  // cursor up
  host.typeAt(0, host::keyEsc);
  EXPECT_EQ(readKeyNow(), "j");
  EXPECT_EQ(readKeyNow(), std::string("\0H", 2));
  EXPECT_EQ(readKeyNow(), "\x1b");
  EXPECT_EQ(readKeyNow(), "");
}

TEST_F(Services, AnEmptyReadWaitsAtMostAMillisecondForAKey) {
  host.typeAt(0.0005, 0x0231);
  EXPECT_EQ(readKeyNow(), "1");
  EXPECT_EQ(host.lastWait, host::Wait::input);
  host.typeAt(0.5, 0x0332);
  EXPECT_EQ(readKeyNow(), "");
  EXPECT_LE(host.nowSeconds, 0.0016);
}

TEST(KeySpin, AMinuteOfNothingButEmptyReadsWaitsForTheNextKeyAndAnythingElseKeepsThePolls) {
  constexpr double keyAtSeconds = 600;
  // 600 s of the 20 ms polls a key wait makes once the program has waited a while.
  constexpr int pollsOf600Seconds = 30000;
  const struct {
    const char* between;
    std::function<void()> action;
    bool sleeps;
  } cases[] = {
      {"nothing", [] {}, true},
      {"a random draw", [] { randomUnit(); }, false},
      {"a clock read", [] { timerSeconds(); }, false},
      {"a port read", [] { inPort(0x3DA); }, false},
      {"a memory read", [] { peekByte(0x40, 0x6C); }, false},
      {"a text cursor move", [] { setTextCursor(1, 1); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.between);
    testing_support::ScriptedHost host;
    machine::Machine machine{host, machine::MachineConfig{}};
    attachMachine(machine);
    machine.vga().setMode(machine::VideoMode::vga320x200);
    host.typeAt(keyAtSeconds, 0x0231);
    std::string key;
    while ((key = readKeyNow()).empty()) c.action();
    // The key comes at its moment either way.
    EXPECT_EQ(key, "1");
    EXPECT_DOUBLE_EQ(host.nowSeconds, keyAtSeconds);
    if (c.sleeps) {
      EXPECT_LT(host.waits, pollsOf600Seconds / 5);
    } else {
      EXPECT_GT(host.waits, pollsOf600Seconds * 9 / 10);
    }
    detachMachine();
  }
}

TEST_F(Services, SleepZeroEndsOnAKeyPressAndLeavesTheKey) {
  host.typeAt(0, 0x1E61);  // waiting before the wait: does not end it
  machine.service();
  host.typeAt(7.5, 0x316E);
  sleepSeconds(0);
  EXPECT_NEAR(host.nowSeconds, 7.5, 1e-9);
  EXPECT_EQ(host.lastWait, host::Wait::timed);
  EXPECT_EQ(readKeyNow(), "a");
  EXPECT_EQ(readKeyNow(), "n");
}

TEST_F(Services, SleepCountsEighteenTicksASecondPlusOneInFive) {
  const struct {
    int seconds;
    int64_t ticks;
  } cases[] = {{1, 18}, {3, 55}, {5, 91}, {8, 146}};
  host.typeAt(1000, host::keySpace);  // long after the waits: the user is still there
  for (const auto& c : cases) {
    const int64_t start = machine.ticks();
    sleepSeconds(c.seconds);
    EXPECT_EQ(machine.ticks() - start, c.ticks) << c.seconds;
  }
}

TEST_F(Services, SleepIsCutShortByAKeyPress) {
  host.typeAt(1.0, host::keySpace);
  sleepSeconds(3);
  EXPECT_NEAR(host.nowSeconds, 1.0, 1e-9);
  EXPECT_EQ(readKeyNow(), " ");
}

TEST_F(Services, TimerReadsHundredthsAndSpinningOnItSleepsToTheNextTick) {
  const float first = timerSeconds();
  EXPECT_NEAR(first, 43200.0f, 0.06f);  // the machine starts at noon
  int reads = 1;
  while (timerSeconds() == first) ++reads;
  EXPECT_LE(reads, 4);  // the spin was put to sleep instead of polling
  EXPECT_NEAR(host.nowSeconds, 1 / 18.2065, 0.001);
  EXPECT_FLOAT_EQ(timerSeconds() * 100 - std::floor(timerSeconds() * 100), 0);
}

TEST_F(Services, RandomUnitStartsWithTheKnownSequence) {
  EXPECT_NEAR(randomUnit(), 0.7055475, 5e-8);
  EXPECT_NEAR(randomUnit(), 0.533424, 5e-7);
  EXPECT_NEAR(randomUnit(), 0.5795186, 5e-8);
}

TEST_F(Services, ReseedReplacesTheMiddleSixteenBitsFromTheSeedsTopWords) {
  auto following = [](uint32_t state) {
    return static_cast<float>((uint64_t{state} * 16598013u + 12820163u) & 0xFFFFFF) / 16777216.0f;
  };
  // 43200 is 40E5180000000000h: the top words 40E5h and 1800h give 58E5h; bits 0-7 of the
  // start state 50000h are 0.
  reseedRandom(43200.0);
  EXPECT_FLOAT_EQ(randomUnit(), following(0x58E500));
  EXPECT_NEAR(following(0x58E500), 0.5505335, 5e-8);
  // The draw left state 8CEFC3h; a second reseed keeps its low byte C3h.
  reseedRandom(43200.0);
  EXPECT_FLOAT_EQ(randomUnit(), following(0x58E5C3));
}

TEST_F(Services, FlushThroughPeekAndPokeEmptiesTheRealRing) {
  host.typeAt(0, 0x0231);
  host.typeAt(0, 0x0332);
  machine.service();
  pokeByte(0x40, 0x1A, peekByte(0x40, 0x1C));
  pokeByte(0x40, 0x1B, peekByte(0x40, 0x1D));
  host.typeAt(0.0002, 0x0433);
  EXPECT_EQ(readKeyNow(), "3");
}

}  // namespace
