// The primary interrupt controller, driven through ports 20h and 21h.
#include "machine/pic.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "machine/io_bus.h"

namespace {

TEST(Pic, TakesEndOfInterruptMaskAndInitialisationWords) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    uint8_t mask;
    int endsOfInterrupt;
  };
  const Case cases[] = {
      {"non-specific end of interrupt", {{0x20, 0x20}}, 0x00, 1},
      {"specific end of interrupt for line 7", {{0x20, 0x67}}, 0x00, 1},
      {"the mask", {{0x21, 0xB8}}, 0xB8, 0},
      {"OCW3 is no end of interrupt", {{0x21, 0x12}, {0x20, 0x0B}}, 0x12, 0},
      // ICW1 with ICW4 and a cascade: ICW2, ICW3 and ICW4 at 21h are not the mask.
      {"initialisation",
       {{0x21, 0xFF}, {0x20, 0x11}, {0x21, 0x08}, {0x21, 0x04}, {0x21, 0x01}},
       0x00,
       0},
      {"initialisation, then the mask",
       {{0x20, 0x13}, {0x21, 0x08}, {0x21, 0x01}, {0x21, 0xFB}},
       0xFB,
       0},
      {"single controller without ICW4", {{0x20, 0x12}, {0x21, 0x08}, {0x21, 0xFE}}, 0xFE, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    machine::Pic pic;
    machine::IoBus bus;
    bus.claim(0x20, 0x21, pic);
    for (const auto& [port, value] : test.writes) bus.write(port, value);
    EXPECT_EQ(bus.read(0x21), test.mask);
    EXPECT_EQ(pic.endOfInterruptCount(), test.endsOfInterrupt);
    // No interrupt is ever requested or in service here, whichever register 20h shows.
    EXPECT_EQ(bus.read(0x20), 0);
  }
}

}  // namespace
