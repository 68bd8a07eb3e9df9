// The BIOS keyboard ring with its typematic repeat, and the timer clock.
#include <gtest/gtest.h>

#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/memory.h"

namespace {

std::vector<uint16_t> drain(machine::Keyboard& keyboard) {
  std::vector<uint16_t> words;
  while (const auto word = keyboard.take()) words.push_back(*word);
  return words;
}

TEST(Keyboard, RingHoldsFifteenKeysAndDropsTheSixteenth) {
  machine::Memory memory;
  machine::Keyboard keyboard(memory);
  for (uint16_t i = 0; i < 16; ++i) {
    keyboard.press(i, static_cast<uint16_t>(0x1E61 + i), 0);
    keyboard.release(i);
  }
  const auto words = drain(keyboard);
  ASSERT_EQ(words.size(), 15u);
  EXPECT_EQ(words.front(), 0x1E61);
  EXPECT_EQ(words.back(), 0x1E61 + 14);
  EXPECT_EQ(keyboard.strokeCount(), 16u);
  EXPECT_TRUE(keyboard.empty());
}

TEST(Keyboard, WordsLiveInLowMemoryAndWrapAroundTheRing) {
  machine::Memory memory;
  machine::Keyboard keyboard(memory);
  for (int round = 0; round < 3; ++round) {
    for (uint16_t i = 0; i < 10; ++i) keyboard.press(1, static_cast<uint16_t>(0x0200 + i), 0);
    EXPECT_EQ(drain(keyboard).size(), 10u);
  }
  // After 30 keys the head has gone round the 16 words once and stands at word 14.
  EXPECT_EQ(memory.readWord(0x40, 0x1A), 0x1E + 2 * (30 % 16));
  keyboard.press(1, 0x3920, 0);
  EXPECT_EQ(memory.readWord(0x40, 0x1E + 2 * (30 % 16)), 0x3920);
}

TEST(Keyboard, FlushByCopyingTheTailToTheHeadThrowsAwayWaitingKeys) {
  machine::Memory memory;
  machine::Keyboard keyboard(memory);
  keyboard.press(1, 0x011B, 0);
  keyboard.press(2, 0x3920, 0);
  memory.write(0x40, 0x1A, memory.read(0x40, 0x1C));
  memory.write(0x40, 0x1B, memory.read(0x40, 0x1D));
  EXPECT_TRUE(keyboard.empty());
  keyboard.press(3, 0x4800, 0);
  EXPECT_EQ(drain(keyboard), std::vector<uint16_t>{0x4800});
}

TEST(Keyboard, HeldKeyRepeatsAfterHalfASecondThenElevenTimesASecond) {
  machine::Memory memory;
  machine::Keyboard keyboard(memory);
  keyboard.press(7, 0x4D00, 10.0);
  keyboard.update(10.499);
  EXPECT_EQ(drain(keyboard).size(), 1u);
  keyboard.update(10.5);
  EXPECT_EQ(drain(keyboard).size(), 1u);
  keyboard.update(10.5 + 1.0);  // 10.9 repeats in the next second
  EXPECT_EQ(drain(keyboard).size(), 10u);
  keyboard.release(8);  // another key going up does not stop it
  ASSERT_TRUE(keyboard.nextRepeatAt());
  keyboard.release(7);
  keyboard.update(20.0);
  EXPECT_TRUE(keyboard.empty());
  EXPECT_FALSE(keyboard.nextRepeatAt());
}

TEST(Keyboard, OnlyTheLastKeyPressedRepeatsAndFocusLossStopsIt) {
  machine::Memory memory;
  machine::Keyboard keyboard(memory);
  keyboard.press(1, 0x1E61, 0);
  keyboard.press(2, 0x3062, 0.2);
  keyboard.update(0.75);
  EXPECT_EQ(drain(keyboard), (std::vector<uint16_t>{0x1E61, 0x3062, 0x3062}));
  keyboard.releaseAll();
  keyboard.update(5);
  EXPECT_TRUE(keyboard.empty());
}

TEST(Clock, CountsTicksOf65536Over1193182Seconds) {
  const machine::Clock clock(0);
  EXPECT_EQ(clock.ticksAt(0), 0);
  EXPECT_EQ(clock.ticksAt(1.0), 18);
  EXPECT_EQ(clock.ticksAt(10.0), 182);
  EXPECT_EQ(clock.ticksAt(3600.0), 65543);
  EXPECT_DOUBLE_EQ(clock.secondsSinceMidnight(18), 0.98);  // 18 ticks are 0.9887 s
  EXPECT_NEAR(clock.hostTimeOfTick(clock.ticksAt(5.0) + 1), 5.0 + 1 / 18.2065, 0.06);
}

TEST(Clock, RollsOverAtMidnightAndMarksItInTheBiosArea) {
  const machine::Clock clock(23 * 3600 + 59 * 60 + 59.5);
  machine::Memory memory;
  const int64_t start = clock.ticksAt(0);
  EXPECT_EQ(start, 1573033);  // 86399.5 s at 18.2065 ticks a second
  EXPECT_GT(clock.secondsSinceMidnight(start), 86399.0);
  const int64_t after = clock.ticksAt(0.5);
  EXPECT_EQ(after - start, 9);
  EXPECT_EQ(clock.tickOfDay(after), 2);  // the day has 1,573,040 ticks
  EXPECT_LT(clock.secondsSinceMidnight(after), 0.2);
  clock.updateBiosArea(memory, after);
  EXPECT_EQ(memory.readWord(0x40, 0x6C), 2);
  EXPECT_EQ(memory.read(0x40, 0x70), 1);
}

}  // namespace
