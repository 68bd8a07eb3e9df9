// BLASTER's "A" and "D" fields as the driver reads them.
#include "sound/blaster_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sound_machine.h"

namespace {

using sound_testing::SoundMachine;

constexpr int16_t untouched = 99;

TEST(BlasterSettings, PortAndChannelComeFromTheirFieldsWhateverElseTheVariableHolds) {
  struct Case {
    std::optional<std::string> value;  // none: not set at all
    int16_t result;
    int16_t channel;
  };
  const Case cases[] = {
      {std::nullopt, 0, untouched},
      {"", 0, untouched},
      {"A220 I5 D1 H5 P330 T6", 544, 1},
      {"I5 D1", 0, untouched},  // the first three characters hold no hexadecimal digit
      {"D1 T4", 209, 1},        // without "A", "D1 " is the port text
      {"D1 A", 0, untouched},   // "A" as the last character
      {"ACB D1", -1, untouched},
      {"A2200 D1", 544, 1},  // three digits at most
      {"a220 d1", 544, 1},
      {"A220", 544, 0},  // no "D": all of "A220" is the channel text, which reads as 0
      {"A220 D9", -2, 9},
      {"A220 D-1", -2, -1},
      {"T6 A240 D3", 576, 3},
      {"A000 D1", 0, untouched},
      {"AFFF D7", 4095, 7},
      {"A2 2 0 D1", 34, 1},   // blanks between digits are skipped: "2 2" reads as 22h
      {"A220 D 5", 544, 5},   // and so are blanks before a number
      {"A220 D1.5", 544, 2},  // halves go to the even neighbour
      {"A220 D2.5", 544, 2},
      {"A220 D7.6", -2, 8},
      {"A220 DX1", 544, 0},      // no number at all
      {"A220 D1 E620", 544, 1},  // an "E" field is no exponent
      {"A220 D99999999999999", -2, 32767},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.value.value_or("(not set)"));
    machine::MachineConfig config;
    config.card.present = false;  // so that the machine adds no BLASTER of its own
    if (test.value) config.environment = {"BLASTER=" + *test.value};
    SoundMachine machine("settings", config);
    sbDmaChannel = untouched;
    EXPECT_EQ(readBlasterSettings(), test.result);
    EXPECT_EQ(sbDmaChannel, test.channel);
  }
}

}  // namespace
