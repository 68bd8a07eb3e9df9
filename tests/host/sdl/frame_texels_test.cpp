// The one pass from colour numbers to texels: palette look-up, whole-number upscale and the
// smooth scale after it, and the rows a changed frame needs written again.
#include "host/sdl/frame_texels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using host::sdl::changedRows;
using host::sdl::Layout;
using host::sdl::RowSpan;
using host::sdl::Tap;
using host::sdl::tapsFor;
using host::sdl::TexelPalette;
using host::sdl::TexelWriter;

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
  TexelWriter writer(3, 2, layoutOf(2, 3, 6, 6));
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
  TexelWriter writer(1, 2, layoutOf(1, 2, 1, 3));
  EXPECT_EQ(writeAll(writer, {0, 1}, palette, 3, 1),
            (std::vector<uint32_t>{0xFF000000u, 0xFF804020u, 0xFFFF8040u}));
  // The same across a row.
  TexelWriter across(2, 1, layoutOf(2, 1, 3, 1));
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
    TexelWriter writer(width, height, layout);
    std::vector<uint32_t> texels = writeAll(writer, before, palette, 10, 8);
    const RowSpan frameRows = changedRows(before, after, width, height);
    const RowSpan rows = writer.textureRowsOf(frameRows);
    writer.write(after, palette, rows, texels.data() + rows.first * 8, 8);
    TexelWriter fresh(width, height, layout);
    EXPECT_EQ(texels, writeAll(fresh, after, palette, 10, 8));
  }
}

}  // namespace
