// Tests of the web build's PNG writer: its stored-block files, read back by libpng.
#include "shot/shot_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/png_read_back.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// A fresh directory of the test's own, removed afterwards.
class WebShotTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The running test's name goes into the folder's name, so tests of this fixture do not write
    // over one another.
    dir_ = fs::path(testing::TempDir()) / (std::string("webhost-") + test->name());
    // Clears what a run that ended before TearDown may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

using testing_support::readPng;

struct FrameCase {
  const char* what;
  int width;
  int height;
  int mode;
  int colourCount;
  uint8_t lastPixel;
  // Colours expected in the file: the larger of colourCount and the highest pixel plus one, so 16
  // colours with a pixel of 40 give 41.
  std::size_t paletteEntries;
};

// The sizes sit around the block limit, counting width plus one bytes a row: 257 * 255 is exactly
// 65535, 256 * 256 is one more, and 641 * 480 = 307680 needs five blocks.
TEST_F(WebShotTest, ShotReadsBackAsItsColourNumbersAndPalette) {
  // A row is a filter byte and its pixels; a stored block holds at most 65535 bytes.
  const FrameCase cases[] = {
      {"one pixel of a colour past the mode's 16: the palette grows", 1, 1, 0x12, 16, 40, 41},
      {"mode 13h, 64200 bytes in one block", 320, 200, 0x13, 256, 255, 256},
      {"rows filling one block exactly", 256, 255, 0x13, 256, 254, 256},
      {"one byte into a second block", 255, 256, 0x13, 256, 1, 256},
      {"mode 12h, five blocks", 640, 480, 0x12, 16, 15, 16},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    ShotFrame frame;
    frame.width = c.width;
    frame.height = c.height;
    frame.mode = c.mode;
    frame.colourCount = c.colourCount;
    frame.pixels.resize(static_cast<std::size_t>(c.width * c.height));
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // Neighbouring pixels differ by 7 and neighbouring rows by 13, modulo colourCount, so a
        // shifted row or column shows.
        frame.pixels[static_cast<std::size_t>(y * c.width + x)] =
            static_cast<uint8_t>((x * 7 + y * 13) % c.colourCount);
      }
    }
    // Set after the pattern, which stays below colourCount: only this pixel can go past the mode's
    // colours.
    frame.pixels.back() = c.lastPixel;
    // Every entry set, so a palette cut at the wrong place shows.
    for (std::size_t i = 0; i < frame.paletteRgb.size(); ++i) {
      // 37 is odd, so any 256 bytes in a row are all different; the first entry is 11, 48, 85.
      frame.paletteRgb[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    const fs::path path = dir_ / "shot.png";
    writeShotPng(path, frame);

    const auto shot = readPng(path);
    // Stops the test here when nothing was read, since the lines below dereference the result.
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->warnings, std::vector<std::string>{});
    EXPECT_EQ(shot->width, static_cast<png_uint_32>(c.width));
    EXPECT_EQ(shot->height, static_cast<png_uint_32>(c.height));
    EXPECT_EQ(shot->bitDepth, 8);
    EXPECT_EQ(shot->colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(shot->pixels, frame.pixels);
    // Compares the length as well: 41 entries must give exactly 123 bytes.
    EXPECT_EQ(shot->palette,
              std::vector<uint8_t>(
                  frame.paletteRgb.begin(),
                  frame.paletteRgb.begin() + static_cast<std::ptrdiff_t>(c.paletteEntries * 3)));
  }
}

// SetUp creates only dir_, so the folder "missing" does not exist and the file cannot be opened.
TEST_F(WebShotTest, ShotInADirectoryThatIsNotThereStops) {
  const fs::path path = dir_ / "missing" / "shot.png";
  try {
    writeShotPng(path, ShotFrame{});
    ADD_FAILURE() << "no Stop thrown";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.exitStatus, 1);
    // Matched only up to the colon, leaving the text after it open.
    EXPECT_NE(stop.reason.find("cannot write shot '" + path.string() + "': "), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace host
