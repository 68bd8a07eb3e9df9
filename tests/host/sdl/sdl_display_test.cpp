// The window host's display on SDL's dummy drivers, read back from the window: colours,
// whole-number enlargement, letterbox bars, and changed rows shown as a fresh frame would be.
#include "host/sdl/sdl_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dummy_drivers.h"

namespace {

using host::DisplaySettings;
using host::Scaling;
using host::sdl::SdlDisplay;

// A mode-13h frame: colour (x + 3y) mod 256, and colour c showing (c, 255 - c, c / 2).
struct TestFrame {
  TestFrame() {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) pixels[y * width + x] = static_cast<uint8_t>(x + 3 * y);
    }
    for (int colour = 0; colour < 256; ++colour) {
      palette[colour * 3] = static_cast<uint8_t>(colour);
      palette[colour * 3 + 1] = static_cast<uint8_t>(255 - colour);
      palette[colour * 3 + 2] = static_cast<uint8_t>(colour / 2);
    }
  }
  host::Frame frame() const {
    return {.width = width,
            .height = height,
            .mode = 0x13,
            .pixels = pixels,
            .paletteRgb = palette,
            .colourCount = 256};
  }
  // The colour pixel (x, y) shows, as 0xRRGGBB.
  uint32_t rgbAt(int x, int y) const {
    const uint8_t* rgb = &palette[pixels[y * width + x] * 3];
    return uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
  }

  static constexpr int width = 320;
  static constexpr int height = 200;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(width * height);
  std::vector<uint8_t> palette = std::vector<uint8_t>(256 * 3);
};

// What the window shows, as 0xRRGGBB row by row.
struct Screen {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y * width + x)]; }
  friend bool operator==(const Screen&, const Screen&) = default;
};

Screen readScreen(const SdlDisplay& display) {
  SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(display.windowId()));
  Screen screen;
  SDL_GetRendererOutputSize(renderer, &screen.width, &screen.height);
  screen.rgb.resize(static_cast<size_t>(screen.width * screen.height));
  EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, screen.rgb.data(),
                                 screen.width * 4),
            0)
      << SDL_GetError();
  for (uint32_t& texel : screen.rgb) texel &= 0xFFFFFFu;
  return screen;
}

class SdlDisplayTest : public testing::Test {
 protected:
  sdl_test::DummyDrivers drivers;
  host::sdl::SubsystemGuard video{SDL_INIT_VIDEO};
  TestFrame test;
};

TEST_F(SdlDisplayTest, OpensAtTheLargestMultipleOf640x480ThatFitsTheDesktop) {
  // The dummy desktop is 1024x768: once.
  SdlDisplay display("kopflos test");
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(display.windowId()), &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(display.rendererName(), "software");
}

TEST_F(SdlDisplayTest, IntegerScalingShowsEveryPixelAsTwoByTwoBetweenBlackBars) {
  SdlDisplay display("kopflos test", DisplaySettings{.scaling = Scaling::integer});
  display.show(test.frame());
  const Screen screen = readScreen(display);
  ASSERT_EQ(screen.width, 640);
  ASSERT_EQ(screen.height, 480);
  // 320x200 twice over is 640x400, 40 rows of black above and below.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool picture = y >= 40 && y < 440;
      const uint32_t expected = picture ? test.rgbAt(x / 2, (y - 40) / 2) : 0;
      ASSERT_EQ(screen.at(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(SdlDisplayTest, ChangedRowsAndPalettesShowAsAFreshFrameWould) {
  SdlDisplay display("kopflos test");
  display.show(test.frame());
  const Screen first = readScreen(display);
  // A fresh display shows each frame whole: the one above writes only what changed.
  const auto asFresh = [this] {
    SdlDisplay fresh("kopflos test");
    fresh.show(test.frame());
    return readScreen(fresh);
  };
  // A few rows change, among them the first and neighbours whose enlarged rows mix.
  for (const int row : {0, 57, 58, 120}) {
    for (int x = 10; x < 30; ++x) test.pixels[row * TestFrame::width + x] = 7;
  }
  display.show(test.frame());
  const Screen changed = readScreen(display);
  EXPECT_NE(changed, first);
  EXPECT_EQ(changed, asFresh());
  // Only the palette changes: every row shows it.
  test.palette[7 * 3] = 0;
  test.palette[7 * 3 + 1] = 0;
  test.palette[7 * 3 + 2] = 255;
  display.show(test.frame());
  const Screen recoloured = readScreen(display);
  EXPECT_NE(recoloured, changed);
  EXPECT_EQ(recoloured, asFresh());
  // After the renderer lost its textures, the kept frame comes back.
  display.reloadTextures();
  EXPECT_EQ(readScreen(display), recoloured);
}

TEST_F(SdlDisplayTest, AWiderWindowGetsBarsLeftAndRight) {
  SdlDisplay display("kopflos test");
  display.show(test.frame());
  SDL_SetWindowSize(SDL_GetWindowFromID(display.windowId()), 800, 480);
  display.redraw();
  const Screen screen = readScreen(display);
  ASSERT_EQ(screen.width, 800);
  for (int y = 0; y < 480; y += 7) {
    ASSERT_EQ(screen.at(0, y), 0u) << y;
    ASSERT_EQ(screen.at(79, y), 0u) << y;
    ASSERT_EQ(screen.at(720, y), 0u) << y;
    ASSERT_EQ(screen.at(799, y), 0u) << y;
  }
  // The picture fills 640x480 between them: twice as wide, so each pixel sits whole on two
  // columns; the top left pixel is enlarged 3 times in height before the shrink to 480.
  for (int x = 0; x < 320; x += 9) ASSERT_EQ(screen.at(80 + 2 * x, 0), test.rgbAt(x, 0)) << x;
  ASSERT_EQ(screen.at(81, 0), test.rgbAt(0, 0));
}

}  // namespace
