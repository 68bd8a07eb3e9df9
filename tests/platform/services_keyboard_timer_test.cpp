// The keyboard read, the timed wait, the clock and the random generator, and which operations
// count as the program doing more than read the keyboard.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "host/pc_keys.h"
#include "machine/machine.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/text.h"
#include "support/scripted_host.h"

namespace {

class Services : public ::testing::Test {
 protected:
  void SetUp() override { attachMachine(machine); }
  void TearDown() override { detachMachine(); }

  testing_support::ScriptedHost host;
  machine::Machine machine{host, host, machine::MachineConfig{}};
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
  // Every operation of the program counts, whether it touches the machine or not; only the
  // queries of the platform's own state (the cursor, the number format) and the closing of
  // everything as the program ends do not.
  const struct {
    const char* between;
    std::function<void()> action;
    bool sleeps;
  } cases[] = {
      {"nothing", [] {}, true},
      {"a number formatted", [] { formatNumber(1); }, true},
      {"a cursor query", [] { (void)(textRow() + textColumn() + textColour()); }, true},
      {"a text converted", [] { (void)"ä"_cp437; }, true},
      {"every file closed", [] { closeAllFiles(); }, true},
      {"a random draw", [] { randomUnit(); }, false},
      {"a reseed", [] { reseedRandom(1.0); }, false},
      {"a clock read", [] { timerSeconds(); }, false},
      {"a pace", [] { pace(0); }, false},
      {"a port read", [] { inPort(0x3DA); }, false},
      {"a port write", [] { outPort(0x80, 0); }, false},
      {"a memory read", [] { peekByte(0x40, 0x6C); }, false},
      {"a memory write", [] { pokeByte(0x9000, 0, 0); }, false},
      {"an environment read", [] { getEnvVar("PATH"); }, false},
      {"a DOS buffer filled", [] { DosBuffer(16).fill("ab"); }, false},
      {"a text cursor move", [] { setTextCursor(1, 1); }, false},
      {"a text colour", [] { setTextColour(15); }, false},
      {"an empty print", [] { printText("", false); }, false},
      {"the mode already set", [] { setScreenMode(13); }, false},
      {"a line", [] { drawLine(0, 0, 1, 1, 2); }, false},
      {"a box", [] { drawBox(0, 0, 1, 1, 2); }, false},
      {"a filled box", [] { fillBox(0, 0, 1, 1, 2); }, false},
      {"a circle", [] { drawCircle(5, 5, 1, 2); }, false},
      {"a flood fill", [] { floodFill(300, 150, 2); }, false},
      {"an image block made", [] { makeImageBlock(1, 1); }, false},
      {"a grab and a put",
       [] {
         ImageBlock block = makeImageBlock(1, 1);
         grabImage(0, 0, 0, 0, block);
         putImage(0, 0, block, PutAction::copy);
       },
       false},
      {"a free file number", [] { freeFileNumber(); }, false},
      {"a file opened and closed",
       [] {
         openFile("other.bin", 2);
         closeFile(2);
       },
       false},
      {"a file length", [] { fileLength(1); }, false},
      {"a file position", [] { filePosition(1); }, false},
      {"a seek", [] { seekFile(1, 0); }, false},
      {"a read", [] { readBytes(1, 1); }, false},
      {"a read at an offset", [] { readBytesAt(1, 0, 1); }, false},
  };
  // An empty read-only drive: the files opened are empty ones that leave nothing behind.
  const std::filesystem::path drive =
      std::filesystem::temp_directory_path() /
      ("kopflos-spin-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(drive);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.between);
    testing_support::ScriptedHost host;
    machine::MachineConfig config;
    config.currentDirectory = drive;
    config.driveReadOnly = true;
    machine::Machine machine{host, host, config};
    attachMachine(machine);
    machine.vga().setMode(machine::VideoMode::vga320x200);
    openFile("spin.bin", 1);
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
  std::filesystem::remove_all(drive);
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
