// The intro's wave text: its fade along the grey ramp, the place and range of the wave, the
// blank margin that leaves no trail, and the four lines of playIntro.
#include "screens/intro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/services.h"
#include "platform/text.h"
#include "screens/palette.h"
#include "screens_fixture.h"

namespace {

constexpr int passesPerLine = 1064;
constexpr char fullBlock = '\xDB';  // code page 437: the glyph fills its whole 8x8 cell

class Intro : public screens_testing::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    setScreenMode(13);
  }
};

// What one pass left on the screen, right of the staging cell.
struct PassPicture {
  int litPixels = 0;
  int left = 1 << 30;
  int right = -1;
  std::vector<int> blockTops;  // per character: the row of its block's top (glyph top - 2)
};

PassPicture lookAt(const machine::Vga& vga, int characterCount, int x0) {
  PassPicture picture;
  for (int y = 0; y < 200; ++y) {
    for (int x = 8; x < 320; ++x) {
      if (vga.pixel(x, y) == 0) continue;
      ++picture.litPixels;
      picture.left = std::min(picture.left, x);
      picture.right = std::max(picture.right, x);
    }
  }
  for (int i = 0; i < characterCount; ++i) {
    int top = 0;
    while (top < 200 && vga.pixel(8 * i + x0, top) == 0) ++top;
    picture.blockTops.push_back(top - 2);
  }
  return picture;
}

TEST_F(Intro, EachPassPrintsInTheLevelRoundedDownFadingFrom31To16) {
  waveText(std::string(1, fullBlock), 80, 10.0f);
  ASSERT_EQ(host.printed.size(), static_cast<size_t>(passesPerLine));
  // The first pass of each colour, as the single-precision level falls by 0.014 a pass.
  const std::array<int, 16> firstPassOfColour = {0,   1,   72,  143, 215, 286, 358, 429,
                                                 501, 572, 643, 715, 786, 858, 929, 1001};
  for (int pass = 0; pass < passesPerLine; ++pass) {
    const auto later = std::upper_bound(firstPassOfColour.begin(), firstPassOfColour.end(), pass);
    const int expected = 31 - static_cast<int>(later - firstPassOfColour.begin() - 1);
    const screens_testing::PrintedText& print = host.printed[static_cast<size_t>(pass)];
    ASSERT_EQ(print.colour, expected) << "pass " << pass;
    ASSERT_EQ(print.row, 2);
    ASSERT_EQ(print.column, 1);
  }
  EXPECT_EQ(textColour(), 16);
}

TEST_F(Intro, TheLineIsCentredAndRidesBetweenRows17And143WithoutATrail) {
  for (const int characterCount : {1, 22, 28, 35}) {
    SCOPED_TRACE(characterCount);
    clearScreen();
    const int x0 = 160 - 4 * characterCount;
    int passes = 0;
    int highest = 1 << 30;
    int lowest = -1;
    int wrongPasses = 0;
    host.onWait = [&](host::Wait why) {
      if (why != host::Wait::clock) return;
      ++passes;
      const PassPicture picture = lookAt(machine->vga(), characterCount, x0);
      // One whole glyph per character and nothing else: each block wiped its last place.
      if (picture.litPixels != 64 * characterCount || picture.left != x0 ||
          picture.right != x0 + 8 * characterCount - 1) {
        if (++wrongPasses <= 3) {
          ADD_FAILURE() << "pass " << passes << ": " << picture.litPixels << " pixels from x "
                        << picture.left << " to " << picture.right;
        }
      }
      for (const int top : picture.blockTops) {
        highest = std::min(highest, top);
        lowest = std::max(lowest, top);
      }
    };
    const double startSeconds = host.nowSeconds;
    waveText(std::string(static_cast<size_t>(characterCount), fullBlock), 80, 10.0f);
    host.onWait = {};
    // Every pass but a first one ever (which has nothing to wait for) waits for its time.
    EXPECT_GE(passes, passesPerLine - 1);
    EXPECT_NEAR(host.nowSeconds - startSeconds, 4.0, 0.01);
    EXPECT_EQ(wrongPasses, 0);
    EXPECT_GE(highest, 17);
    EXPECT_LE(lowest, 143);
    // The longest intro line spans enough of the wave to meet both ends of the range.
    if (characterCount == 35) {
      EXPECT_EQ(highest, 17);
      EXPECT_EQ(lowest, 143);
    }
  }
}

TEST_F(Intro, AnEmptyTextDrawsNothingAndStillTakesItsPasses) {
  machine->vga().fill(0);
  int passes = 0;
  host.onWait = [&](host::Wait why) { passes += why == host::Wait::clock; };
  pace(0);  // the pace counts from here, so every pass of the text waits
  waveText("", 80, 10.0f);
  EXPECT_EQ(passes, passesPerLine);
  EXPECT_TRUE(host.printed.empty());
  EXPECT_EQ(std::count(machine->vga().pixels().begin(), machine->vga().pixels().end(), 0),
            320 * 200);
}

TEST_F(Intro, PlaysTheFourLinesEachOnAClearedScreenWithThePaletteRestored) {
  const std::vector<std::string> lines = {
      "Die Hölle ist gleich nebenan"_cp437,
      "Sie warten auf den Tod"_cp437,
      "Sie werden ihn bald finden"_cp437,
      "Der neueste Shocker von Kollerbruch"_cp437,
  };
  savePalette();
  pace(0);  // the pace counts from here, so every pass waits and the passes can be counted
  const auto white = machine->vga().dacEntry(31);
  int passes = 0;
  host.onWait = [&](host::Wait why) {
    if (why != host::Wait::clock) return;
    const int pass = passes++ % passesPerLine;
    if (pass == passesPerLine - 1) {
      // Spoil the grey ramp at the end of a line: the next line must start with it restored.
      outPort(0x3C8, 31);
      for (int k = 0; k < 3; ++k) outPort(0x3C9, 0);
    } else if (pass == 0) {
      EXPECT_EQ(machine->vga().dacEntry(31), white) << "line " << passes / passesPerLine;
      // The last line's blocks (all in colour 16 by its end) were cleared away.
      EXPECT_EQ(std::count(machine->vga().pixels().begin(), machine->vga().pixels().end(), 16), 0);
    }
  };
  playIntro();
  host.onWait = {};

  std::string expected;
  for (const std::string& line : lines) {
    ASSERT_LE(line.size(), 39u);
    for (int pass = 0; pass < passesPerLine; ++pass) expected += line;
  }
  std::string printed;
  for (const screens_testing::PrintedText& print : host.printed) printed += print.text;
  EXPECT_EQ(printed.size(), expected.size());
  EXPECT_TRUE(printed == expected);
  EXPECT_EQ(lines[0][5], '\x94');  // the umlaut is one code page 437 character

  // The staging cell keeps the last character in colour 16, and the colour stays 16.
  EXPECT_EQ(textColour(), 16);
  int glyphPixels = 0;
  for (int y = 8; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      const uint8_t colour = machine->vga().pixel(x, y);
      EXPECT_TRUE(colour == 0 || colour == 16);
      glyphPixels += colour == 16;
    }
  }
  EXPECT_GT(glyphPixels, 0);
}

}  // namespace
