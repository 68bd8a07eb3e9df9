// The 4:3 letterbox and the whole-number pre-scale of the SDL display.
#include "host/sdl/viewport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using host::sdl::integerUpscale;
using host::sdl::letterboxFourByThree;
using host::sdl::UpscaleFactors;
using host::sdl::ViewRect;

TEST(Viewport, LetterboxesToTheLargestCentredFourByThree) {
  struct Case {
    int windowWidth;
    int windowHeight;
    ViewRect expected;
  };
  const Case cases[] = {
      {960, 720, {0, 0, 960, 720}},        // the default window
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {800, 800, {0, 100, 800, 600}},      // tall: bars above and below
      {1000, 700, {33, 0, 933, 700}},     {1, 1, {0, 0, 1, 1}}, {0, 720, {}}, {-5, 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
    EXPECT_EQ(letterboxFourByThree(c.windowWidth, c.windowHeight), c.expected);
  }
}

TEST(Viewport, LetterboxFitsAndKeepsFourByThreeAtEverySize) {
  for (int width = 2; width <= 2000; width += 37) {
    for (int height = 2; height <= 2000; height += 41) {
      const ViewRect rect = letterboxFourByThree(width, height);
      SCOPED_TRACE(testing::Message() << width << "x" << height);
      ASSERT_LE(rect.x + rect.width, width);
      ASSERT_LE(rect.y + rect.height, height);
      ASSERT_TRUE(rect.width == width || rect.height == height);
      // Within rounding of a pixel: width * 3 == height * 4.
      ASSERT_LE(std::abs(rect.width * 3 - rect.height * 4), 4);
      ASSERT_LE(std::abs((width - rect.width) - 2 * rect.x), 1);
      ASSERT_LE(std::abs((height - rect.height) - 2 * rect.y), 1);
    }
  }
}

TEST(Viewport, UpscalesByTheSmallestWholeFactorsThatCoverTheDestination) {
  struct Case {
    int frameWidth;
    int frameHeight;
    ViewRect destination;
    int maxTexture;
    UpscaleFactors expected;
  };
  const Case cases[] = {
      // Mode 13h at 4:3: pixels 1.2 times as tall as wide, so the height gets the larger factor.
      {320, 200, {0, 0, 960, 720}, 0, {3, 4}},
      {640, 480, {0, 0, 960, 720}, 0, {2, 2}},
      {320, 200, {240, 0, 1440, 1080}, 0, {5, 6}},
      {640, 480, {0, 0, 640, 480}, 0, {1, 1}},
      {640, 480, {0, 0, 300, 225}, 0, {1, 1}},         // a window smaller than the frame
      {320, 200, {240, 0, 1440, 1080}, 1024, {3, 5}},  // capped by the texture limit
      {320, 200, {0, 0, 2880, 2160}, 256, {1, 1}},     // a limit below the frame still gives 1
      {0, 0, {0, 0, 960, 720}, 0, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameWidth << "x" << c.frameHeight << " into "
                                    << c.destination.width << "x" << c.destination.height);
    EXPECT_EQ(
        integerUpscale(c.frameWidth, c.frameHeight, c.destination, c.maxTexture, c.maxTexture),
        c.expected);
  }
}

}  // namespace
