// The one pass from colour numbers to texels: palette look-up, whole-number upscale and the
// smooth scale after it, and the rows a changed frame needs written again.
#include "host/frame_texels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "host/sdl/frame_presenter.h"

namespace {

using host::changedRows;
using host::RowSpan;
using host::Tap;
using host::tapsFor;
using host::TexelPalette;
using host::TexelWriter;
using host::sdl::integerUpscale;
using host::sdl::Layout;
using host::sdl::texelScaleOf;
using host::sdl::UpscaleFactors;

// Colour n shows texel 0xFF000000 + n * 0x010203 unless a case says otherwise.
TexelPalette rampPalette() {
  TexelPalette palette{};
  for (uint32_t colour = 0; colour < palette.size(); ++colour) {
    palette[colour] = 0xFF000000u + colour * 0x010203u;
  }
  return palette;
}

// The layout that enlarges by `factors` and scales to the given texture size.
Layout layoutOf(int factorX, int factorY, int textureWidth, int textureHeight) {
  Layout layout;
  layout.factors = {factorX, factorY};
  layout.textureWidth = textureWidth;
  layout.textureHeight = textureHeight;
  layout.destination = {0, 0, textureWidth, textureHeight};
  return layout;
}

// The whole texture for `pixels`, rows `pitch` texels apart, the padding left as 0xDEADBEEF.
std::vector<uint32_t> writeAll(TexelWriter& writer, const std::vector<uint8_t>& pixels,
                               const TexelPalette& palette, int textureHeight, int pitch) {
  std::vector<uint32_t> texels(static_cast<size_t>(textureHeight * pitch), 0xDEADBEEFu);
  writer.write(pixels, palette, {0, textureHeight}, texels.data(), pitch);
  return texels;
}

TEST(FrameTexels, LooksUpAndEnlargesATinyFrameByWholeFactors) {
  // 3x2 pixels, each 2 texels wide and 3 tall, in rows of 8 texels: the last 2 are padding.
  const std::vector<uint8_t> pixels{0, 1, 2,  //
                                    3, 0, 255};
  TexelPalette palette{};
  palette[0] = 0xFF000000u;
  palette[1] = 0xFFFF0000u;
  palette[2] = 0xFF00FF00u;
  palette[3] = 0xFF0000FFu;
  palette[255] = 0xFFFFFFFFu;
  TexelWriter writer(3, 2, texelScaleOf(layoutOf(2, 3, 6, 6)));
  const std::vector<uint32_t> texels = writeAll(writer, pixels, palette, 6, 8);
  const uint32_t k = 0xFF000000u;
  const uint32_t r = 0xFFFF0000u;
  const uint32_t g = 0xFF00FF00u;
  const uint32_t b = 0xFF0000FFu;
  const uint32_t w = 0xFFFFFFFFu;
  const uint32_t pad = 0xDEADBEEFu;
  const std::vector<uint32_t> expected{
      k, k, r, r, g, g, pad, pad,  //
      k, k, r, r, g, g, pad, pad,  //
      k, k, r, r, g, g, pad, pad,  //
      b, b, k, k, w, w, pad, pad,  //
      b, b, k, k, w, w, pad, pad,  //
      b, b, k, k, w, w, pad, pad,  //
  };
  EXPECT_EQ(texels, expected);
}

TEST(FrameTexels, ScalesSmoothlyOnlyWhereEnlargedPixelsMeet) {
  // A column of two pixels enlarged 2 times to 4 texels, then scaled to 3: the middle texel
  // lies half way between them, the outer ones on a pixel each. Every channel mixes alone.
  TexelPalette palette{};
  palette[0] = 0xFF000000u;
  palette[1] = 0xFFFF8040u;
  TexelWriter writer(1, 2, texelScaleOf(layoutOf(1, 2, 1, 3)));
  EXPECT_EQ(writeAll(writer, {0, 1}, palette, 3, 1),
            (std::vector<uint32_t>{0xFF000000u, 0xFF804020u, 0xFFFF8040u}));
  // The same across a row.
  TexelWriter across(2, 1, texelScaleOf(layoutOf(2, 1, 3, 1)));
  EXPECT_EQ(writeAll(across, {0, 1}, palette, 1, 3),
            (std::vector<uint32_t>{0xFF000000u, 0xFF804020u, 0xFFFF8040u}));
}

TEST(FrameTexels, TapsFollowLinearSamplingOfTheEnlargedFrame) {
  struct Case {
    int frameLength;
    int factor;
    int textureLength;
    std::vector<Tap> expected;
  };
  const Case cases[] = {
      {3, 1, 3, {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}},  // as it is
      {2, 2, 4, {{0, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}}},
      {2, 2, 3, {{0, 0, 0}, {0, 1, 128}, {1, 1, 0}}},
      // Enlarged twice to 6, shown in 4: texel centres at 0.25, 1.75, 3.25 and 4.75 enlarged.
      {3, 2, 4, {{0, 0, 0}, {0, 1, 192}, {1, 2, 64}, {2, 2, 0}}},
      {0, 2, 2, {{0, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.frameLength << " x" << c.factor << " in " << c.textureLength);
    EXPECT_EQ(tapsFor(c.frameLength, c.factor, c.textureLength), c.expected);
  }
}

TEST(FrameTexels, TapsOfTheRealScalesStepThroughTheFrame) {
  struct Case {
    int frameLength;
    int factor;
    int textureLength;
  };
  // 13h's rows at 1280x960 and fullscreen 1080, 12h's columns at 1440, a window below the frame.
  for (const Case& c : {Case{200, 5, 960}, Case{200, 6, 1080}, Case{640, 3, 1440},
                        Case{480, 1, 240}, Case{320, 4, 1000}}) {
    SCOPED_TRACE(testing::Message()
                 << c.frameLength << " x" << c.factor << " in " << c.textureLength);
    const std::vector<Tap> taps = tapsFor(c.frameLength, c.factor, c.textureLength);
    ASSERT_EQ(taps.size(), static_cast<size_t>(c.textureLength));
    EXPECT_EQ(taps.front().first, 0);
    EXPECT_EQ(taps.back().second, c.frameLength - 1);
    for (size_t at = 0; at < taps.size(); ++at) {
      const Tap& tap = taps[at];
      ASSERT_GE(tap.weight, 0);
      ASSERT_LT(tap.weight, 256);
      ASSERT_EQ(tap.second, tap.weight == 0 ? tap.first : tap.first + 1) << at;
      if (at > 0) {
        ASSERT_GE(tap.first, taps[at - 1].first) << at;
      }
    }
  }
}

TEST(FrameTexels, FindsTheChangedRows) {
  const std::vector<uint8_t> before(4 * 5, 7);
  struct Case {
    std::vector<int> changedAt;  // pixel indices that differ
    RowSpan expected;
  };
  const Case cases[] = {
      {{}, {}}, {{9}, {2, 3}}, {{4, 15}, {1, 4}}, {{0, 19}, {0, 5}}, {{3}, {0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> after = before;
    for (const int at : c.changedAt) after[static_cast<size_t>(at)] = 8;
    EXPECT_EQ(changedRows(before, after, 4, 5), c.expected);
  }
}

TEST(FrameTexels, WritingTheRowsOfAChangeGivesTheWholeFrame) {
  // 4x4 pixels enlarged 2x3 and shrunk to 8x10, so rows of neighbouring pixels mix.
  const int width = 4;
  const int height = 4;
  const Layout layout = layoutOf(2, 3, 8, 10);
  const TexelPalette palette = rampPalette();
  std::vector<uint8_t> before(width * height);
  for (size_t at = 0; at < before.size(); ++at) before[at] = static_cast<uint8_t>(at * 13);
  for (int changed = 0; changed < height; ++changed) {
    SCOPED_TRACE(testing::Message() << "row " << changed);
    std::vector<uint8_t> after = before;
    after[static_cast<size_t>(changed * width + 1)] = 200;
    TexelWriter writer(width, height, texelScaleOf(layout));
    std::vector<uint32_t> texels = writeAll(writer, before, palette, 10, 8);
    const RowSpan frameRows = changedRows(before, after, width, height);
    const RowSpan rows = writer.textureRowsOf(frameRows);
    writer.write(after, palette, rows, texels.data() + rows.first * 8, 8);
    TexelWriter fresh(width, height, texelScaleOf(layout));
    EXPECT_EQ(texels, writeAll(fresh, after, palette, 10, 8));
  }
}

// `weight` 256ths of the way from `a` to `b`, each channel rounded on its own: the writer's sum.
uint32_t referenceMix(uint32_t a, uint32_t b, int weight) {
  uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t from = (a >> shift) & 0xFFu;
    const uint32_t to = (b >> shift) & 0xFFu;
    const uint32_t channel =
        (from * static_cast<uint32_t>(256 - weight) + to * static_cast<uint32_t>(weight) + 128) >>
        8;
    mixed |= channel << shift;
  }
  return mixed;
}

// Texel (x, y) by its definition: the column taps mix along each of the row taps' frame rows,
// and the row tap mixes the two results.
uint32_t referenceTexel(const std::vector<uint8_t>& pixels, int frameWidth,
                        const TexelPalette& palette, const Tap& column, const Tap& row) {
  auto along = [&](int frameRow) {
    const size_t start = static_cast<size_t>(frameRow * frameWidth);
    const uint32_t first = palette[pixels[start + static_cast<size_t>(column.first)]];
    const uint32_t second = palette[pixels[start + static_cast<size_t>(column.second)]];
    return column.weight == 0 ? first : referenceMix(first, second, column.weight);
  };
  return row.weight == 0 ? along(row.first)
                         : referenceMix(along(row.first), along(row.second), row.weight);
}

TEST(FrameTexels, WritesEveryLayoutAndRowSpanAsTheDefinitionSays) {
  struct Case {
    int frameWidth;
    int frameHeight;
    int textureWidth;
    int textureHeight;
    std::optional<UpscaleFactors> factors;  // the window's smallest whole factors unless given
  };
  const Case cases[] = {
      {320, 200, 1280, 960, {}},   // 13h in the default window: columns whole, rows mix
      {320, 200, 1920, 1440, {}},  // ... and at 1440 lines
      {320, 200, 1366, 1024, {}},  // an odd window: both axes mix
      {320, 200, 800, 600, {}},
      {640, 480, 640, 480, {}},  // as it is: plain copies
      {640, 480, 1280, 960, {}},
      {640, 480, 1367, 1025, {}},
      {640, 200, 1280, 960, {}},
      {640, 480, 320, 240, {}},  // smaller than the frame
      {320, 200, 203, 97, {}},
      {1, 1, 1, 1, {}},
      {1, 1, 7, 5, {}},
      {3, 2, 5, 7, UpscaleFactors{3, 2}},
      {17, 11, 61, 43, {}},
      {37, 23, 101, 67, UpscaleFactors{4, 5}},  // larger factors than the window needs
  };
  std::mt19937 random(1234);
  auto randomFrame = [&](const Case& c) {
    std::vector<uint8_t> pixels(static_cast<size_t>(c.frameWidth * c.frameHeight));
    for (uint8_t& pixel : pixels) pixel = static_cast<uint8_t>(random());
    return pixels;
  };
  auto randomPalette = [&] {
    TexelPalette palette{};
    for (uint32_t& texel : palette) texel = static_cast<uint32_t>(random());
    return palette;
  };
  const uint32_t untouched = 0xDEADBEEFu;
  for (const Case& c : cases) {
    const UpscaleFactors factors = c.factors.value_or(
        integerUpscale(c.frameWidth, c.frameHeight, {0, 0, c.textureWidth, c.textureHeight}, 0, 0));
    const Layout layout = layoutOf(factors.x, factors.y, c.textureWidth, c.textureHeight);
    const std::vector<Tap> columns = tapsFor(c.frameWidth, factors.x, c.textureWidth);
    const std::vector<Tap> rows = tapsFor(c.frameHeight, factors.y, c.textureHeight);
    TexelWriter writer(c.frameWidth, c.frameHeight, texelScaleOf(layout));
    // Rows of a wider surface, odd in length, the picture one texel in: no row starts aligned.
    const int pitch = c.textureWidth + 3;
    const int left = 1;
    const int middle = c.frameHeight / 2;
    // One writer for every span, each with a frame and palette of its own.
    for (const RowSpan rows_written :
         {RowSpan{0, c.textureHeight}, writer.textureRowsOf({middle, middle + 1}),
          writer.textureRowsOf({c.frameHeight / 3, c.frameHeight}), RowSpan{0, 1},
          RowSpan{c.textureHeight - 1, c.textureHeight}, RowSpan{middle, middle}}) {
      SCOPED_TRACE(testing::Message()
                   << c.frameWidth << "x" << c.frameHeight << " x" << factors.x << "," << factors.y
                   << " in " << c.textureWidth << "x" << c.textureHeight << ", rows "
                   << rows_written.first << " to " << rows_written.end);
      const std::vector<uint8_t> pixels = randomFrame(c);
      const TexelPalette palette = randomPalette();
      std::vector<uint32_t> surface(static_cast<size_t>(pitch * (c.textureHeight + 1)), untouched);
      writer.write(pixels, palette, rows_written,
                   surface.data() + left + rows_written.first * pitch, pitch);
      std::string firstDifference;
      for (int y = 0; y < c.textureHeight + 1 && firstDifference.empty(); ++y) {
        for (int x = 0; x < pitch; ++x) {
          const bool written = y >= rows_written.first && y < rows_written.end && x >= left &&
                               x < left + c.textureWidth;
          const uint32_t expected = written ? referenceTexel(pixels, c.frameWidth, palette,
                                                             columns[static_cast<size_t>(x - left)],
                                                             rows[static_cast<size_t>(y)])
                                            : untouched;
          const uint32_t actual = surface[static_cast<size_t>(y * pitch + x)];
          if (actual != expected) {
            std::ostringstream where;
            where << "texel " << x - left << "," << y << ": " << std::hex << actual << " where "
                  << expected << (written ? "" : " (outside the rows written)");
            firstDifference = where.str();
            break;
          }
        }
      }
      EXPECT_EQ(firstDifference, "");
    }
  }
}

}  // namespace
