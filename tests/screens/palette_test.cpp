// Palette save and restore: the round trip through the DAC, the port order, and the copy kept.
#include "screens/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/screen.h"
#include "platform/services.h"
#include "screens_fixture.h"

namespace {

class Palette : public screens_testing::ScreensTest {
 protected:
  std::vector<std::array<uint8_t, 3>> dac() const {
    std::vector<std::array<uint8_t, 3>> entries;
    for (int i = 0; i < 256; ++i) entries.push_back(machine->vga().dacEntry(i));
    return entries;
  }
  // Records every port access while `action` runs: write?, port, value.
  template <typename Action>
  std::vector<std::array<int, 3>> traced(Action action) {
    std::vector<std::array<int, 3>> accesses;
    machine->bus().setTrace([&](bool isWrite, uint16_t port, uint8_t value) {
      accesses.push_back({isWrite ? 1 : 0, port, value});
    });
    action();
    machine->bus().setTrace({});
    return accesses;
  }
};

TEST_F(Palette, RestoreBringsBackTheSavedDefaultPaletteAfterAPictureOverwroteIt) {
  setScreenMode(13);
  const auto defaults = dac();
  savePalette();
  EXPECT_EQ(savedPalette.red[31], 63.0f);
  EXPECT_EQ(savedPalette.green[20], 14.0f);  // the grey ramp: 00 05 08 0B 0E ...
  outPort(0x3C8, 0);
  for (int i = 0; i < 256 * 3; ++i) outPort(0x3C9, (i * 11) % 64);
  ASSERT_NE(dac(), defaults);
  restorePalette();
  EXPECT_EQ(dac(), defaults);
  // Restoring again changes nothing: the copy is not touched by the DAC.
  restorePalette();
  EXPECT_EQ(dac(), defaults);
}

TEST_F(Palette, SaveSetsTheReadIndexForEveryEntryAndRestoreTheWriteIndex) {
  setScreenMode(13);
  const auto saving = traced([] { savePalette(); });
  const auto restoring = traced([] { restorePalette(); });
  ASSERT_EQ(saving.size(), 256u * 4);
  ASSERT_EQ(restoring.size(), 256u * 4);
  for (int entry = 0; entry < 256; ++entry) {
    const size_t at = static_cast<size_t>(entry) * 4;
    EXPECT_EQ(saving[at], (std::array<int, 3>{1, 0x3C7, entry}));
    EXPECT_EQ(restoring[at], (std::array<int, 3>{1, 0x3C8, entry}));
    for (size_t k = 1; k <= 3; ++k) {
      EXPECT_EQ(saving[at + k][0], 0);
      EXPECT_EQ(saving[at + k][1], 0x3C9);
      EXPECT_EQ(restoring[at + k][0], 1);
      EXPECT_EQ(restoring[at + k][1], 0x3C9);
      EXPECT_EQ(restoring[at + k][2], saving[at + k][2]);
    }
  }
}

TEST_F(Palette, RestoreRoundsEachKeptValueToTheNearestWholeNumber) {
  setScreenMode(13);
  savedPalette = SavedPalette{};
  savedPalette.red[7] = 10.4f;
  savedPalette.green[7] = 10.6f;
  savedPalette.blue[7] = 62.7f;
  restorePalette();
  EXPECT_EQ(machine->vga().dacEntry(7), (std::array<uint8_t, 3>{10, 11, 63}));
  // Never saved, the rest of the copy is black.
  EXPECT_EQ(machine->vga().dacEntry(15), (std::array<uint8_t, 3>{0, 0, 0}));
}

}  // namespace
