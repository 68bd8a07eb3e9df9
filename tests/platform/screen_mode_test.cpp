// Screen modes and clearing: what a mode change resets and what it keeps.
#include <gtest/gtest.h>

#include <algorithm>

#include "fake_host.h"
#include "platform/screen.h"
#include "platform/text.h"

namespace {

// Gives the pixels, the text colour and the cursor values unlike their defaults, then checks which
// of them survive. A change of mode resets all three, setting the current mode again resets none,
// and clearScreen blanks the pixels and homes the cursor but keeps the colour.
bool allPixels(const machine::Vga& vga, uint8_t colour) {
  return std::all_of(vga.pixels().begin(), vga.pixels().end(),
                     [colour](uint8_t pixel) { return pixel == colour; });
}

TEST(ScreenMode, SetsTheModeClearsAndResetsText) {
  AttachedMachine m;
  const machine::Vga& vga = m.machine.vga();
  setScreenMode(13);
  EXPECT_EQ(vga.mode(), machine::VideoMode::vga320x200);
  // Both corners are inclusive, so this covers the whole screen and any pixel left uncleared would
  // show.
  fillBox(0, 0, 319, 199, 7);
  setTextColour(3);
  setTextCursor(5, 6);
  setScreenMode(12);
  EXPECT_EQ(vga.mode(), machine::VideoMode::vga640x480);
  EXPECT_EQ(vga.width(), 640);
  EXPECT_TRUE(allPixels(vga, 0));
  EXPECT_EQ(textColour(), 15);
  EXPECT_EQ(textRow(), 1);
  EXPECT_EQ(textColumn(), 1);
}

TEST(ScreenMode, TheSameModeAgainChangesNothing) {
  AttachedMachine m;
  setScreenMode(12);
  fillBox(0, 0, 639, 479, 7);
  setTextColour(3);
  setTextCursor(5, 6);
  // Mode 12 is already set, so this call must leave the drawing and the text state alone.
  setScreenMode(12);
  EXPECT_TRUE(allPixels(m.machine.vga(), 7));
  EXPECT_EQ(textColour(), 3);
  EXPECT_EQ(textRow(), 5);
  EXPECT_EQ(textColumn(), 6);
}

TEST(ScreenMode, ClearScreenKeepsTheColour) {
  AttachedMachine m;
  setScreenMode(13);
  fillBox(0, 0, 319, 199, 200);
  setTextColour(40);
  setTextCursor(7, 8);
  clearScreen();
  EXPECT_TRUE(allPixels(m.machine.vga(), 0));
  EXPECT_EQ(textColour(), 40);
  EXPECT_EQ(textRow(), 1);
  EXPECT_EQ(textColumn(), 1);
}

}  // namespace
