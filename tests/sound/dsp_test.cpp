// The DSP reset, the busy wait and the DSP write against small stand-in cards.
#include "sound/dsp.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/program_end.h"
#include "platform/services.h"
#include "sound/blaster_settings.h"
#include "sound_machine.h"

namespace {

using sound_testing::SoundMachine;

machine::MachineConfig withoutCard(double timeOfDaySeconds = 12 * 3600.0) {
  machine::MachineConfig config;
  config.card.present = false;
  config.timeOfDaySeconds = timeOfDaySeconds;
  return config;
}

// A card at 220h whose read-status bit comes once the clock, as the program reads it, shows
// more than `statusAfterSeconds` since the reset line went down. Every status read lets the
// machine's time go on by `secondsPerStatusRead`, so the card sees the same reading as the program.
struct StandInCard : machine::PortDevice {
  StandInCard(SoundMachine& into, float statusAfter, uint8_t answer)
      : machine(into), statusAfterSeconds(statusAfter), dataByte(answer) {
    into.machine.bus().claim(0x220, 0x22F, *this);
  }
  float clockReading() {
    machine::Machine& m = machine.machine;
    return static_cast<float>(m.biosClock().secondsSinceMidnight(m.ticks()));
  }
  uint8_t readPort(uint16_t port) override {
    if (port == 0x22A) {
      ++dataReads;
      return dataByte;
    }
    if (port != 0x22E) return 0xFF;
    const float elapsed = clockSecondsSinceReset();
    statusReadings.push_back(elapsed);
    machine.machine.idle(machine.machine.now() + secondsPerStatusRead, host::Wait::port);
    return elapsed > statusAfterSeconds ? 0xFF : 0x7F;
  }
  float clockSecondsSinceReset() {
    const float elapsed = clockReading() - releasedAt;
    return elapsed < 0 ? elapsed + 86400.0f : elapsed;
  }
  void writePort(uint16_t port, uint8_t value) override {
    if (port == 0x226 && value == 1) heldAt = clockReading();
    if (port == 0x226 && value == 0) releasedAt = clockReading();
  }

  static constexpr double secondsPerStatusRead = 0.27;
  SoundMachine& machine;
  float statusAfterSeconds;
  uint8_t dataByte;
  float heldAt = 0;
  float releasedAt = 0;
  std::vector<float> statusReadings;  // the clock since the reset, at every status read
  int dataReads = 0;
};

TEST(ResetDsp, TrueOnlyWhenTheStatusBitComesWithinASecondAndTheByteIsAAh) {
  struct Case {
    const char* what;
    float statusAfterSeconds;
    uint8_t answer;
    bool result;
    int dataReads;
  };
  const Case cases[] = {
      {"answers at once", -1.0f, 0xAA, true, 1},
      {"answers after half a second", 0.5f, 0xAA, true, 1},
      {"answers 255", -1.0f, 0xFF, false, 1},
      {"never sets the status bit", 1e9f, 0xAA, false, 0},
      // The pass whose clock reading first exceeds a second is also the first to see the bit.
      {"sets the bit in the pass that times out", 1.0f, 0xAA, false, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    SoundMachine machine("reset", withoutCard());
    StandInCard card(machine, test.statusAfterSeconds, test.answer);
    sbBasePort = 0x220;
    EXPECT_EQ(resetDsp(), test.result);
    EXPECT_EQ(card.dataReads, test.dataReads);
    if (test.dataReads == 0) {
      // Given up in the first pass that read more than 1.0 s, not earlier.
      ASSERT_GE(card.statusReadings.size(), 2u);
      EXPECT_GT(card.statusReadings.back(), 1.0f);
      EXPECT_LE(card.statusReadings[card.statusReadings.size() - 2], 1.0f);
    }
  }
}

TEST(ResetDsp, HoldsTheLineForATenthOnTheClockAndTimesOutAcrossMidnight) {
  SoundMachine machine("reset-midnight", withoutCard(86400.0 - 0.5));
  StandInCard card(machine, 1e9f, 0xAA);
  sbBasePort = 0x220;
  EXPECT_FALSE(resetDsp());  // ends, although the clock began again at 0 on the way
  EXPECT_GT(card.statusReadings.back(), 1.0f);
  EXPECT_LT(machine.machine.now(), 3.0);

  SoundMachine noon("reset-hold", withoutCard());
  StandInCard answering(noon, -1.0f, 0xAA);
  EXPECT_TRUE(resetDsp());
  // Two or three ticks of the 18.2 Hz clock.
  EXPECT_GE(answering.releasedAt - answering.heldAt, 0.1f);
  EXPECT_LE(answering.releasedAt - answering.heldAt, 0.17f);
}

TEST(WaitSeconds, EndsWhenTheClockPassesMidnight) {
  SoundMachine machine("wait-midnight", withoutCard(86400.0 - 0.4));
  waitSeconds(1.0f);
  EXPECT_LT(machine.machine.now(), 0.5);  // over at midnight, long before the second
  EXPECT_LT(timerSeconds(), 0.1f);
}

// A DSP whose write status is busy for its first `busyReads` reads.
struct BusyDsp : machine::PortDevice {
  explicit BusyDsp(SoundMachine& into, int busy) : busyReads(busy) {
    into.machine.bus().claim(0x220, 0x22F, *this);
  }
  uint8_t readPort(uint16_t port) override {
    return port == 0x22C && busyReads-- > 0 ? 0xFF : 0x7F;
  }
  void writePort(uint16_t port, uint8_t value) override {
    if (port == 0x22C) written.push_back(value);
  }
  int busyReads;
  std::vector<int> written;
};

TEST(WriteDsp, SendsTheLowByteOnceTheDspIsReadyAndGivesUpOnOneThatNeverIs) {
  SoundMachine machine("write-dsp", withoutCard());
  BusyDsp dsp(machine, 50);
  sbBasePort = 0x220;
  writeDsp(467);  // 1D3h
  EXPECT_EQ(dsp.written, (std::vector<int>{0xD3}));

  SoundMachine stuck("write-dsp-stuck", withoutCard());
  BusyDsp never(stuck, 1 << 30);
  try {
    writeDsp(0xD1);
    FAIL() << "writeDsp returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(end.message, "SoundBlaster Card Did Not Answer!");
  }
  EXPECT_TRUE(never.written.empty());
  EXPECT_GT(stuck.machine.now(), 2.0);
  EXPECT_LT(stuck.machine.now(), 3.0);
}

}  // namespace
