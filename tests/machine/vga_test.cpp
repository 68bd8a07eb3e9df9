// The VGA's DAC ports, the standard palettes and the pixel memory of both modes.
#include "machine/vga.h"

#include <gtest/gtest.h>

namespace {

TEST(VgaDac, WritesThreeComponentsPerEntryAndMovesOn) {
  machine::Vga vga;
  vga.setMode(machine::VideoMode::vga320x200);
  vga.writePort(0x3C8, 200);
  // Six bytes make two entries; the index moves on after each third one, from 200 to 202. FFh
  // loses its top two bits and becomes 3Fh.
  for (uint8_t value : {1, 2, 3, 4, 5, 0xFF}) vga.writePort(0x3C9, value);
  EXPECT_EQ(vga.dacEntry(200), (std::array<uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(vga.dacEntry(201), (std::array<uint8_t, 3>{4, 5, 0x3F}));  // 6 bits kept
  EXPECT_EQ(vga.readPort(0x3C8), 202);
}

TEST(VgaDac, ReadsBackThroughTheReadIndexWithAutoIncrement) {
  machine::Vga vga;
  vga.setMode(machine::VideoMode::vga320x200);
  // 3C7h sets the index for reading, which steps on by itself after three components, like the one
  // for writing.
  vga.writePort(0x3C7, 30);
  std::vector<int> read;
  for (int i = 0; i < 6; ++i) read.push_back(vga.readPort(0x3C9));
  EXPECT_EQ(read, (std::vector<int>{0x38, 0x38, 0x38, 0x3F, 0x3F, 0x3F}));  // grey 30 and 31
  // Writing the write index starts a fresh triple.
  vga.writePort(0x3C8, 5);
  // One component alone, which the next index write drops. Were it kept, entry 6 would come out as
  // 9, 7, 8, and entry 5 shows that an unfinished triple is not stored.
  vga.writePort(0x3C9, 9);
  vga.writePort(0x3C8, 6);
  for (uint8_t value : {7, 8, 9}) vga.writePort(0x3C9, value);
  EXPECT_EQ(vga.dacEntry(6), (std::array<uint8_t, 3>{7, 8, 9}));
  EXPECT_NE(vga.dacEntry(5)[0], 9);
}

TEST(VgaPalette, Mode13LoadsTheStandardTwoHundredFiftySixColours) {
  // After the 16 colours and 16 greys come nine runs of 24 hues. Entries 32, 56 and 104 each begin
  // a run: full colour, paler, then darker. The last run ends at 32 + 9 * 24 - 1 = 247, and black
  // follows.
  const auto palette = machine::standardPalette256();
  EXPECT_EQ(palette[0], (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(palette[6], (std::array<uint8_t, 3>{0x2A, 0x15, 0}));
  EXPECT_EQ(palette[15], (std::array<uint8_t, 3>{0x3F, 0x3F, 0x3F}));
  EXPECT_EQ(palette[16], (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(palette[24], (std::array<uint8_t, 3>{0x1C, 0x1C, 0x1C}));
  EXPECT_EQ(palette[31], (std::array<uint8_t, 3>{0x3F, 0x3F, 0x3F}));
  EXPECT_EQ(palette[32], (std::array<uint8_t, 3>{0, 0, 0x3F}));
  EXPECT_EQ(palette[40], (std::array<uint8_t, 3>{0x3F, 0, 0}));
  EXPECT_EQ(palette[48], (std::array<uint8_t, 3>{0, 0x3F, 0}));
  EXPECT_EQ(palette[55], (std::array<uint8_t, 3>{0, 0x10, 0x3F}));
  EXPECT_EQ(palette[56], (std::array<uint8_t, 3>{0x1F, 0x1F, 0x3F}));
  EXPECT_EQ(palette[104], (std::array<uint8_t, 3>{0, 0, 0x1C}));
  EXPECT_EQ(palette[247], (std::array<uint8_t, 3>{0x0B, 0x0C, 0x10}));
  EXPECT_EQ(palette[248], (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST(VgaPalette, Mode12ShowsTheSixteenColoursThroughTheAttributeMapping) {
  machine::Vga vga;
  vga.setMode(machine::VideoMode::vga640x480);
  // This copy does not follow later DAC writes, so the check at the end asks for the palette
  // again. Components are widened from 6 to 8 bits over the full range: 15h becomes 55h, 2Ah
  // becomes AAh and 3Fh becomes FFh.
  const auto rgb = vga.paletteRgb();
  auto colour = [&](int i) {
    return std::array<int, 3>{rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};
  };
  EXPECT_EQ(colour(6), (std::array<int, 3>{0xAA, 0x55, 0x00}));  // brown, from DAC entry 20
  EXPECT_EQ(colour(8), (std::array<int, 3>{0x55, 0x55, 0x55}));
  EXPECT_EQ(colour(14), (std::array<int, 3>{0xFF, 0xFF, 0x55}));
  // Changing DAC entry 56 changes colour 8, not entry 8.
  vga.writePort(0x3C8, 56);
  for (uint8_t value : {0x3F, 0, 0}) vga.writePort(0x3C9, value);
  EXPECT_EQ(vga.paletteRgb()[8 * 3], 0xFF);
}

TEST(VgaPixels, ModeChangeClearsAndSixteenColourPixelsKeepFourBits) {
  machine::Vga vga;
  vga.setMode(machine::VideoMode::vga640x480);
  EXPECT_EQ(vga.width(), 640);
  vga.setPixel(639, 479, 0x1F);
  EXPECT_EQ(vga.pixel(639, 479), 0x0F);
  vga.setMode(machine::VideoMode::vga320x200);
  EXPECT_EQ(vga.width() * vga.height(), 64000);
  // The last pixel of the new mode, as (639, 479) was of the old one.
  EXPECT_EQ(vga.pixel(319, 199), 0);
  vga.setPixel(10, 10, 200);
  EXPECT_EQ(vga.pixel(10, 10), 200);
  EXPECT_TRUE(vga.takeChanged());
  // Asking takes the mark away, so a second call without drawing in between reports no change.
  EXPECT_FALSE(vga.takeChanged());
}

}  // namespace
