// The window host's display on SDL's dummy drivers, read back from the window: colours,
// whole-number enlargement, letterbox bars, changed rows shown as a fresh frame would be, and
// the notice over the picture.
#include "host/sdl/sdl_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dummy_drivers.h"
#include "host/sdl/picture_notice.h"
#include "host/sdl/surface_presenter.h"
#include "machine/vga_font.h"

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
  SDL_Window* window = SDL_GetWindowFromID(display.windowId());
  Screen screen;
  if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
    SDL_GetRendererOutputSize(renderer, &screen.width, &screen.height);
    screen.rgb.resize(static_cast<size_t>(screen.width * screen.height));
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, screen.rgb.data(),
                                   screen.width * 4),
              0)
        << SDL_GetError();
  } else {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    screen.width = surface->w;
    screen.height = surface->h;
    screen.rgb.resize(static_cast<size_t>(screen.width * screen.height));
    EXPECT_EQ(SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                surface->pitch, SDL_PIXELFORMAT_ARGB8888, screen.rgb.data(),
                                screen.width * 4),
              0)
        << SDL_GetError();
  }
  for (uint32_t& texel : screen.rgb) texel &= 0xFFFFFFu;
  return screen;
}

// Names the renderer SDL_RENDER_DRIVER would for as long as it lives.
class NamedRenderer {
 public:
  explicit NamedRenderer(const char* name) {
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, name, SDL_HINT_OVERRIDE);
  }
  ~NamedRenderer() { SDL_ResetHint(SDL_HINT_RENDER_DRIVER); }
  NamedRenderer(const NamedRenderer&) = delete;
  NamedRenderer& operator=(const NamedRenderer&) = delete;
};

// Makes `display`'s window 640x480, the size these tests draw at.
void sizeTo640x480(const SdlDisplay& display) {
  SDL_SetWindowSize(SDL_GetWindowFromID(display.windowId()), 640, 480);
}

class SdlDisplayTest : public testing::Test {
 protected:
  sdl_test::DummyDrivers drivers;
  host::sdl::SubsystemGuard video{SDL_INIT_VIDEO};
  TestFrame test;
};

TEST_F(SdlDisplayTest, OpensAtTheLargest4To3SizeThatFitsTheDesktop) {
  // The dummy desktop is 1024x768, and has no borders.
  SdlDisplay display("kopflos test");
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(display.windowId()), &width, &height);
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  EXPECT_EQ(display.rendererName(), "window surface");
}

TEST_F(SdlDisplayTest, IntegerScalingShowsEveryPixelAsTwoByTwoBetweenBlackBars) {
  SdlDisplay display("kopflos test", DisplaySettings{.scaling = Scaling::integer});
  sizeTo640x480(display);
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

TEST_F(SdlDisplayTest, AChangedFrameWritesOnlyItsRowsIntoTheWindowSurface) {
  SdlDisplay display("kopflos test", DisplaySettings{.scaling = Scaling::integer});
  sizeTo640x480(display);
  display.show(test.frame());
  SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(display.windowId()));
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->format->BytesPerPixel, 4);
  // Marks in a bar and in picture rows no frame below changes; 640x400 sits 40 rows down.
  const uint32_t mark = SDL_MapRGB(surface->format, 0x12, 0x34, 0x56);
  const auto pixelAt = [surface](int x, int y) {
    return static_cast<uint32_t*>(surface->pixels) + y * surface->pitch / 4 + x;
  };
  for (const auto& [x, y] : {std::pair{5, 5}, std::pair{300, 40}, std::pair{300, 439}}) {
    *pixelAt(x, y) = mark;
  }
  for (int x = 0; x < TestFrame::width; ++x) test.pixels[100 * TestFrame::width + x] = 7;
  display.show(test.frame());
  const Screen changed = readScreen(display);
  for (int x = 0; x < 640; ++x) ASSERT_EQ(changed.at(x, 240), test.rgbAt(x / 2, 100)) << x;
  EXPECT_EQ(*pixelAt(5, 5), mark);
  EXPECT_EQ(*pixelAt(300, 40), mark);
  EXPECT_EQ(*pixelAt(300, 439), mark);
  // New colours rewrite every picture row, and still not the bars.
  test.palette[0] = 99;
  display.show(test.frame());
  EXPECT_EQ(readScreen(display).at(300, 40), test.rgbAt(150, 0));
  EXPECT_EQ(*pixelAt(5, 5), mark);
}

TEST_F(SdlDisplayTest, TheFirstFrameAfterAResizeDrawsTheNewSurfaceWholeWithBlackBars) {
  SdlDisplay reference("kopflos test");
  sizeTo640x480(reference);
  SdlDisplay display("kopflos test");
  sizeTo640x480(display);
  display.show(test.frame());
  SDL_Window* window = SDL_GetWindowFromID(display.windowId());
  SDL_SetWindowSize(window, 800, 480);
  // The window's new surface, full of white, until the display draws into it: with no redraw
  // between, the next changed frame has to.
  SDL_Surface* resized = SDL_GetWindowSurface(window);
  ASSERT_NE(resized, nullptr);
  SDL_FillRect(resized, nullptr, SDL_MapRGB(resized->format, 255, 255, 255));
  test.pixels[100 * TestFrame::width + 5] = 9;
  display.show(test.frame());
  reference.show(test.frame());
  const Screen screen = readScreen(display);
  const Screen picture = readScreen(reference);
  ASSERT_EQ(screen.width, 800);
  ASSERT_EQ(picture.width, 640);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 800; ++x) {
      const bool inPicture = x >= 80 && x < 720;
      ASSERT_EQ(screen.at(x, y), inPicture ? picture.at(x - 80, y) : 0u) << x << "," << y;
    }
  }
}

TEST_F(SdlDisplayTest, ARendererNamedBySdlRenderDriverDrawsWhatTheSurfaceShows) {
  for (const Scaling scaling : {Scaling::sharp, Scaling::integer, Scaling::smooth}) {
    SCOPED_TRACE(static_cast<int>(scaling));
    SdlDisplay surface("kopflos test", DisplaySettings{.scaling = scaling});
    surface.show(test.frame());
    NamedRenderer software("software");
    SdlDisplay rendered("kopflos test", DisplaySettings{.scaling = scaling});
    rendered.show(test.frame());
    EXPECT_EQ(rendered.rendererName(), "software");
    EXPECT_EQ(readScreen(rendered), readScreen(surface));
  }
}

TEST_F(SdlDisplayTest, ATrialWhoseAcceleratedRendererWillNotOpenKeepsTheSurfaceAndThePicture) {
  // The dummy driver has no accelerated renderer: the trial's turn for it finds none.
  SdlDisplay display("kopflos test", {}, true);
  EXPECT_TRUE(display.choosing());
  for (int frame = 0; frame < 40 && display.choosing(); ++frame) {
    test.pixels[static_cast<size_t>(frame)] = static_cast<uint8_t>(frame + 1);
    display.show(test.frame());
  }
  EXPECT_FALSE(display.choosing());
  EXPECT_EQ(display.rendererName(), "window surface");
  test.pixels[5000] = 1;
  display.show(test.frame());
  SdlDisplay fresh("kopflos test");
  fresh.show(test.frame());
  EXPECT_EQ(readScreen(display), readScreen(fresh));
}

TEST(WindowSurface, TakesTexelsOnlyInFourBytesOfEightBitChannels) {
  const struct {
    Uint32 format;
    bool takes;
  } cases[] = {
      {SDL_PIXELFORMAT_RGB888, true},       {SDL_PIXELFORMAT_ARGB8888, true},
      {SDL_PIXELFORMAT_BGRX8888, true},     {SDL_PIXELFORMAT_ABGR8888, true},
      {SDL_PIXELFORMAT_ARGB2101010, false}, {SDL_PIXELFORMAT_RGB24, false},
      {SDL_PIXELFORMAT_RGB565, false},      {SDL_PIXELFORMAT_INDEX8, false},
      {SDL_PIXELFORMAT_YUY2, false},        {SDL_PIXELFORMAT_UNKNOWN, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::sdl::surfaceTakesTexels(c.format), c.takes) << SDL_GetPixelFormatName(c.format);
  }
}

}  // namespace

namespace notices {

using host::sdl::NoticeImage;
using host::sdl::NoticeShade;

// What `image` shows where the display draws it over a picture at `view`, as 0xRRGGBB.
uint32_t noticeRgbAt(const NoticeImage& image, const host::sdl::NoticePlace& place, int x, int y) {
  const NoticeShade shade = image.shades[static_cast<size_t>(
      (y - place.rect.y) / place.scale * image.width + (x - place.rect.x) / place.scale)];
  const auto& rgb = host::sdl::noticeShadeRgb[static_cast<size_t>(shade)];
  return uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
}

TEST_F(SdlDisplayTest, ANoticeLiesOverThePictureOnlyStaysOverChangedRowsAndGoesWithoutATrace) {
  const NoticeImage image = host::sdl::noticeImageFor("volume 70 %", machine::vgaFont8x16);
  ASSERT_GT(std::count(image.shades.begin(), image.shades.end(), NoticeShade::text), 50);
  // The window surface, and a renderer; at twice the least window the notice is drawn twice over.
  for (const char* renderer : {"", "software"}) {
    SCOPED_TRACE(renderer);
    std::optional<NamedRenderer> named;
    if (*renderer != 0) named.emplace(renderer);
    TestFrame plain;
    SdlDisplay reference("kopflos test");
    SdlDisplay display("kopflos test");
    for (const SdlDisplay* each : {&reference, &display}) {
      SDL_SetWindowSize(SDL_GetWindowFromID(each->windowId()), 1280, 960);
    }
    reference.show(plain.frame());
    display.show(plain.frame());
    display.showNotice(image);
    const host::sdl::NoticePlace place =
        host::sdl::noticePlaceIn(host::sdl::letterboxFourByThree(1280, 960), image);
    ASSERT_EQ(place.scale, 2);
    const auto inNotice = [&](int x, int y) {
      return x >= place.rect.x && x < place.rect.x + place.rect.w && y >= place.rect.y &&
             y < place.rect.y + place.rect.h;
    };
    const auto expectNoticeOver = [&](const Screen& screen, const Screen& picture) {
      for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
          const uint32_t expected =
              inNotice(x, y) ? noticeRgbAt(image, place, x, y) : picture.at(x, y);
          ASSERT_EQ(screen.at(x, y), expected) << x << "," << y;
        }
      }
    };
    expectNoticeOver(readScreen(display), readScreen(reference));
    // The kept frame is the program's alone.
    EXPECT_TRUE(display.framePixels() == plain.pixels);
    // Rows changed under the notice, and beside it, leave it on top.
    for (int x = 0; x < TestFrame::width; ++x) {
      plain.pixels[4 * TestFrame::width + x] = 11;
      plain.pixels[150 * TestFrame::width + x] = 12;
    }
    reference.show(plain.frame());
    display.show(plain.frame());
    expectNoticeOver(readScreen(display), readScreen(reference));
    EXPECT_TRUE(display.framePixels() == plain.pixels);
    display.showNotice(std::nullopt);
    EXPECT_TRUE(readScreen(display) == readScreen(reference));
  }
}

}  // namespace notices
