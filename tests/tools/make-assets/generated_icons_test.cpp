// Tests of the game's icons as the generator writes them, and of the window icon compiled in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "format_readers.h"
#include "generator_run.h"
#include "host/sdl/window_icon.h"
#include "support/png_read_back.h"

namespace assettest {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadPng;

constexpr uint32_t sidesPx[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The crosshair's pale colour.
constexpr uint8_t crosshair[3] = {232, 224, 198};

bool near(const uint8_t* pixel, const uint8_t (&colour)[3], int tolerance) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(pixel[c] - colour[c]) > tolerance) return false;
  }
  return true;
}

bool wordMarkRed(const uint8_t* pixel) {
  return pixel[0] >= 90 && pixel[1] * 2 < pixel[0] && pixel[2] * 2 < pixel[0];
}

// Runs the generator's icon mode once for the whole suite and keeps its output.
class GeneratedIcons : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch = makeTemporaryDirectory();
    ASSERT_EQ(runGenerator("--icons " + quoted(scratch / "icons") + " " +
                               quoted(scratch / "source" / "window_icon.cpp"),
                           scratch / "icons.err"),
              0);
  }
  static void TearDownTestSuite() { fs::remove_all(scratch); }

  // The icon of that side, stored as 8-bit RGBA, or a thrown std::runtime_error saying why not.
  static ReadPng icon(uint32_t sidePx) {
    const std::string size = std::to_string(sidePx) + "x" + std::to_string(sidePx);
    const fs::path path = scratch / "icons" / "hicolor" / size / "apps" / "kopflos.png";
    std::optional<ReadPng> png = testing_support::readPng(path);
    if (!png) throw std::runtime_error("unreadable PNG " + path.string());
    if (png->bitDepth != 8 || png->colourType != PNG_COLOR_TYPE_RGB_ALPHA) {
      throw std::runtime_error(path.string() + " is not stored as 8-bit RGBA");
    }
    return std::move(*png);
  }

  static fs::path scratch;
};

fs::path GeneratedIcons::scratch;

TEST_F(GeneratedIcons, EveryThemeSizeIsASquareRgbaPng) {
  for (uint32_t sidePx : sidesPx) {
    SCOPED_TRACE(sidePx);
    const ReadPng png = icon(sidePx);
    EXPECT_EQ(png.width, sidePx);
    EXPECT_EQ(png.height, sidePx);
    EXPECT_EQ(png.warnings, std::vector<std::string>{});
  }
}

TEST_F(GeneratedIcons, EachShowsThePaleCrosshairOnARedDiscWithTransparencyRound) {
  for (uint32_t sidePx : sidesPx) {
    SCOPED_TRACE(sidePx);
    const ReadPng png = icon(sidePx);
    int transparent = 0;
    int edge = 0;
    int pale = 0;
    int red = 0;
    for (size_t at = 0; at < png.pixels.size(); at += 4) {
      const uint8_t* pixel = &png.pixels[at];
      if (pixel[3] == 0) ++transparent;
      if (pixel[3] > 0 && pixel[3] < 255) ++edge;
      if (pixel[3] == 255 && near(pixel, crosshair, 24)) ++pale;
      if (pixel[3] == 255 && wordMarkRed(pixel)) ++red;
    }
    const double pixels = sidePx * sidePx;
    // A disc leaves its corners clear and smooths its edge.
    EXPECT_EQ(png.pixels[3], 0);
    EXPECT_GT(transparent / pixels, 0.1);
    EXPECT_GT(edge, 0);
    // Measured: 9 to 16 % of the pixels pale, 16 to 34 % red, the least at the smallest sizes.
    EXPECT_GT(pale / pixels, 0.07);
    EXPECT_GT(red / pixels, 0.12);
    // The crosshair's centre is open, as the game's: the disc shows through.
    const size_t middle = ((sidePx / 2) * sidePx + sidePx / 2) * 4;
    EXPECT_TRUE(wordMarkRed(&png.pixels[middle]));
  }
}

TEST_F(GeneratedIcons, ScalableIconIsAnSvgInTheSameColours) {
  const std::vector<uint8_t> file =
      readWholeFile(scratch / "icons" / "hicolor" / "scalable" / "apps" / "kopflos.svg");
  const std::string svg(file.begin(), file.end());
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
  for (const char* colour : {"#e8e0c6", "#ec341e", "#600408", "#120004"}) {
    EXPECT_NE(svg.find(colour), std::string::npos) << colour;
  }
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST_F(GeneratedIcons, WindowIconCompiledInIsThe64PixelIcon) {
  const ReadPng png = icon(64);
  ASSERT_EQ(host::sdl::windowIconSidePx, 64);
  EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), host::sdl::windowIconRgba));
}

}  // namespace
}  // namespace assettest
