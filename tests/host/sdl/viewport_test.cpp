// The 4:3 letterbox and the whole-number factors of each scaling.
#include "host/sdl/viewport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace {

using host::Scaling;
using host::sdl::integerUpscale;
using host::sdl::Layout;
using host::sdl::layoutFor;
using host::sdl::letterboxFourByThree;
using host::sdl::RendererTraits;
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

TEST(Viewport, EachScalingLaysOutBothModes) {
  constexpr Scaling sharp = Scaling::sharp;
  constexpr Scaling integer = Scaling::integer;
  constexpr Scaling smooth = Scaling::smooth;
  const RendererTraits cpu;
  const RendererTraits gpu{.accelerated = true};
  const RendererTraits small{.maxTextureWidth = 1024, .maxTextureHeight = 1024};
  const RendererTraits smallGpu{
      .maxTextureWidth = 1024, .maxTextureHeight = 1024, .accelerated = true};
  struct Case {
    Scaling scaling;
    int frameWidth;
    int frameHeight;
    int windowWidth;
    int windowHeight;
    RendererTraits renderer;
    Layout expected;  // factors, texture size, destination, whether the renderer smooths
  };
  const Case cases[] = {
      // Sharp: enlarged past the 4:3 view by whole factors, then scaled to it while the texture
      // is written, so the renderer only copies. 640x480 at twice its size needs no scaling.
      {sharp, 320, 200, 1280, 960, cpu, {{4, 5}, 1280, 960, {0, 0, 1280, 960}, false}},
      {sharp, 640, 480, 1280, 960, cpu, {{2, 2}, 1280, 960, {0, 0, 1280, 960}, false}},
      {sharp, 320, 200, 1920, 1080, cpu, {{5, 6}, 1440, 1080, {240, 0, 1440, 1080}, false}},
      {sharp, 640, 480, 800, 800, cpu, {{2, 2}, 800, 600, {0, 100, 800, 600}, false}},
      {sharp, 640, 480, 320, 240, cpu, {{1, 1}, 320, 240, {0, 0, 320, 240}, false}},
      // A graphics device shrinks the enlargement itself, within its largest texture.
      {sharp, 320, 200, 1280, 960, gpu, {{4, 5}, 1280, 1000, {0, 0, 1280, 960}, true}},
      {sharp, 640, 480, 1280, 960, gpu, {{2, 2}, 1280, 960, {0, 0, 1280, 960}, false}},
      {sharp, 320, 200, 1280, 960, smallGpu, {{3, 5}, 960, 1000, {0, 0, 1280, 960}, true}},
      // A texture the renderer does not take: the frame itself, smoothly scaled.
      {sharp, 320, 200, 1280, 960, small, {{1, 1}, 320, 200, {0, 0, 1280, 960}, true}},
      // Integer: whole multiples in black borders; 13h's pixels kept as near 1.2 as fits.
      {integer, 640, 480, 1280, 960, cpu, {{2, 2}, 1280, 960, {0, 0, 1280, 960}, false}},
      {integer, 640, 480, 1920, 1080, cpu, {{2, 2}, 1280, 960, {320, 60, 1280, 960}, false}},
      {integer, 320, 200, 1600, 1200, cpu, {{5, 6}, 1600, 1200, {0, 0, 1600, 1200}, false}},
      {integer, 320, 200, 1920, 1080, cpu, {{4, 5}, 1280, 1000, {320, 40, 1280, 1000}, false}},
      {integer, 320, 200, 1280, 960, cpu, {{3, 4}, 960, 800, {160, 80, 960, 800}, false}},
      {integer, 320, 200, 640, 480, cpu, {{2, 2}, 640, 400, {0, 40, 640, 400}, false}},
      // A window smaller than the frame takes no whole multiple: the sharp scale instead.
      {integer, 640, 480, 320, 240, cpu, {{1, 1}, 320, 240, {0, 0, 320, 240}, false}},
      // Smooth: one smooth scale, done while the texture is written...
      {smooth, 320, 200, 1280, 960, cpu, {{1, 1}, 1280, 960, {0, 0, 1280, 960}, false}},
      {smooth, 640, 480, 640, 480, cpu, {{1, 1}, 640, 480, {0, 0, 640, 480}, false}},
      // ... or by a renderer that scales on a graphics device (not at all when it fits).
      {smooth, 320, 200, 1280, 960, gpu, {{1, 1}, 320, 200, {0, 0, 1280, 960}, true}},
      {smooth, 640, 480, 1920, 1080, gpu, {{1, 1}, 640, 480, {240, 0, 1440, 1080}, true}},
      {smooth, 640, 480, 640, 480, gpu, {{1, 1}, 640, 480, {0, 0, 640, 480}, false}},
      // Nothing to lay out.
      {sharp, 320, 200, 0, 0, cpu, {}},
      {integer, 0, 0, 640, 480, cpu, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.scaling) << ": " << c.frameWidth << "x"
                                    << c.frameHeight << " in " << c.windowWidth << "x"
                                    << c.windowHeight << (c.renderer.accelerated ? " gpu" : ""));
    EXPECT_EQ(layoutFor(c.scaling, c.frameWidth, c.frameHeight, c.windowWidth, c.windowHeight,
                        c.renderer),
              c.expected);
  }
}

TEST(Viewport, EveryLayoutFitsItsWindow) {
  for (const Scaling scaling : {Scaling::sharp, Scaling::integer, Scaling::smooth}) {
    for (const auto& [frameWidth, frameHeight] : {std::pair{320, 200}, std::pair{640, 480}}) {
      for (int width = 320; width <= 2600; width += 53) {
        for (int height = 240; height <= 2000; height += 47) {
          SCOPED_TRACE(testing::Message() << static_cast<int>(scaling) << ": " << frameWidth
                                          << " in " << width << "x" << height);
          const Layout layout = layoutFor(scaling, frameWidth, frameHeight, width, height, {});
          const ViewRect& to = layout.destination;
          ASSERT_GE(to.x, 0);
          ASSERT_GE(to.y, 0);
          ASSERT_LE(to.x + to.width, width);
          ASSERT_LE(to.y + to.height, height);
          ASSERT_LE(std::abs((width - to.width) - 2 * to.x), 1);
          ASSERT_LE(std::abs((height - to.height) - 2 * to.y), 1);
          // Without a graphics device the renderer only copies texels.
          ASSERT_EQ(layout.textureWidth == to.width && layout.textureHeight == to.height,
                    !layout.rendererSmooths);
        }
      }
    }
  }
}

}  // namespace
