// Time of the texel writer against the one it replaced (kept below as it was), on an intro-like
// 320x200 frame at 1280x960, 1920x1440 and 1366x1024 (where columns mix too), whole frames and a
// change of 86 rows: ns per frame. Run build/bench/bench_texel_writer; it needs no display.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "host/frame_texels.h"
#include "host/sdl/frame_presenter.h"
#include "host/sdl/viewport.h"

namespace {

using host::RowSpan;
using host::Tap;
using host::TexelPalette;
using host::sdl::Layout;

// The writer as it was: every tap looks its pixels up, texture rows blended a texel at a time.
namespace before {

uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t inverse = 256 - weight;
  const uint32_t oddChannels =
      (((a & 0xFF00FFu) * inverse + (b & 0xFF00FFu) * weight + 0x800080u) >> 8) & 0xFF00FFu;
  const uint32_t evenChannels =
      ((((a >> 8) & 0xFF00FFu) * inverse + ((b >> 8) & 0xFF00FFu) * weight + 0x800080u) >> 8) &
      0xFF00FFu;
  return oddChannels | evenChannels << 8;
}

class TexelWriter {
 public:
  TexelWriter(int frameWidth, int frameHeight, const Layout& layout)
      : frameWidth_(frameWidth),
        columns_(host::tapsFor(frameWidth, layout.factors.x, layout.textureWidth)),
        rows_(host::tapsFor(frameHeight, layout.factors.y, layout.textureHeight)) {
    for (ScaledRow& slot : scaled_) slot.texels.resize(columns_.size());
  }

  void write(std::span<const uint8_t> pixels, const TexelPalette& palette, RowSpan textureRows,
             uint32_t* texels, int pitchTexels) {
    for (ScaledRow& slot : scaled_) slot.frameRow = -1;
    const size_t rowBytes = columns_.size() * sizeof(uint32_t);
    for (int row = textureRows.first; row < textureRows.end; ++row) {
      const Tap& tap = rows_[static_cast<size_t>(row)];
      uint32_t* out = texels + static_cast<ptrdiff_t>(row - textureRows.first) * pitchTexels;
      if (tap.weight == 0) {
        const Tap* above = row > textureRows.first ? &rows_[static_cast<size_t>(row - 1)] : nullptr;
        if (above && above->weight == 0 && above->first == tap.first) {
          std::memcpy(out, out - pitchTexels, rowBytes);
        } else {
          scaleRow(pixels, palette, tap.first, out);
        }
        continue;
      }
      const uint32_t* upper = scaledRow(pixels, palette, tap.first, tap.second);
      const uint32_t* lower = scaledRow(pixels, palette, tap.second, tap.first);
      const auto weight = static_cast<uint32_t>(tap.weight);
      for (size_t x = 0; x < columns_.size(); ++x) out[x] = mix(upper[x], lower[x], weight);
    }
  }

 private:
  struct ScaledRow {
    int frameRow = -1;
    std::vector<uint32_t> texels;
  };

  void scaleRow(std::span<const uint8_t> pixels, const TexelPalette& palette, int frameRow,
                uint32_t* out) const {
    const uint8_t* source =
        pixels.data() + static_cast<size_t>(frameRow) * static_cast<size_t>(frameWidth_);
    for (const Tap& tap : columns_) {
      const uint32_t texel = palette[source[tap.first]];
      *out++ = tap.weight == 0
                   ? texel
                   : mix(texel, palette[source[tap.second]], static_cast<uint32_t>(tap.weight));
    }
  }

  const uint32_t* scaledRow(std::span<const uint8_t> pixels, const TexelPalette& palette,
                            int frameRow, int keepRow) {
    for (ScaledRow& slot : scaled_) {
      if (slot.frameRow == frameRow) return slot.texels.data();
    }
    ScaledRow& slot = scaled_[0].frameRow == keepRow ? scaled_[1] : scaled_[0];
    scaleRow(pixels, palette, frameRow, slot.texels.data());
    slot.frameRow = frameRow;
    return slot.texels.data();
  }

  int frameWidth_ = 0;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::array<ScaledRow, 2> scaled_;
};

}  // namespace before

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 200;

// A dark sky with a soft gradient, a title band of small noisy letters and a few flat blocks:
// long runs of one colour, as the intro's pictures have, with some busy rows.
std::vector<uint8_t> introLikeFrame() {
  std::vector<uint8_t> pixels(kFrameWidth * kFrameHeight);
  std::mt19937 random(7);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      uint8_t colour = static_cast<uint8_t>(16 + y / 8);
      if (y >= 60 && y < 90 && x >= 40 && x < 280 && random() % 3 == 0) colour = 250;
      if (y >= 120 && y < 180 && (x / 40) % 2 == 0) colour = static_cast<uint8_t>(64 + x / 40);
      pixels[static_cast<size_t>(y * kFrameWidth + x)] = colour;
    }
  }
  return pixels;
}

// A VGA-like palette: 6-bit ramps stretched to 8 bits, opaque.
TexelPalette vgaLikePalette() {
  TexelPalette palette{};
  for (uint32_t colour = 0; colour < palette.size(); ++colour) {
    const uint32_t red = (colour * 4) & 0xFCu;
    const uint32_t green = (colour * 7) & 0xFCu;
    const uint32_t blue = (255 - colour) & 0xFCu;
    palette[colour] = 0xFF000000u | red << 16 | green << 8 | blue;
  }
  return palette;
}

// Nanoseconds a call of `before` and of `after` takes, rounds of each taken in turn so that
// both meet the same load; the median round of each.
template <typename Before, typename After>
std::array<double, 2> nsPerFrame(Before&& before, After&& after, int framesPerRound) {
  constexpr int kRounds = 15;
  std::array<std::vector<double>, 2> rounds;
  auto timeRound = [&](auto& write, std::vector<double>& into) {
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < framesPerRound; ++frame) write();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    into.push_back(std::chrono::duration<double, std::nano>(elapsed).count() / framesPerRound);
  };
  for (int round = 0; round < kRounds; ++round) {
    timeRound(before, rounds[0]);
    timeRound(after, rounds[1]);
  }
  std::array<double, 2> medians{};
  for (size_t side = 0; side < 2; ++side) {
    std::sort(rounds[side].begin(), rounds[side].end());
    medians[side] = rounds[side][kRounds / 2];
  }
  return medians;
}

}  // namespace

int main() {
  const std::vector<uint8_t> pixels = introLikeFrame();
  const TexelPalette palette = vgaLikePalette();
  struct Size {
    int width;
    int height;
  };
  std::printf(
      "texel writer, 320x200 intro-like frame, median of 15 rounds of 100 frames, before and after "
      "in turn\n");
  for (const Size size : {Size{1280, 960}, Size{1920, 1440}, Size{1366, 1024}}) {
    Layout layout;
    layout.factors =
        host::sdl::integerUpscale(kFrameWidth, kFrameHeight, {0, 0, size.width, size.height}, 0, 0);
    layout.textureWidth = size.width;
    layout.textureHeight = size.height;
    layout.destination = {0, 0, size.width, size.height};
    before::TexelWriter old(kFrameWidth, kFrameHeight, layout);
    host::TexelWriter now(kFrameWidth, kFrameHeight, host::sdl::texelScaleOf(layout));
    const int pitch = size.width;
    std::vector<uint32_t> oldTexels(static_cast<size_t>(pitch * size.height));
    std::vector<uint32_t> newTexels(oldTexels.size());
    struct Span {
      const char* name;
      RowSpan rows;
    };
    const int firstChanged = 57;
    for (const Span span :
         {Span{"whole frame", {0, size.height}},
          Span{"86 rows", now.textureRowsOf({firstChanged, firstChanged + 86})}}) {
      uint32_t* oldAt = oldTexels.data() + span.rows.first * pitch;
      uint32_t* newAt = newTexels.data() + span.rows.first * pitch;
      auto writeOld = [&] { old.write(pixels, palette, span.rows, oldAt, pitch); };
      auto writeNew = [&] { now.write(pixels, palette, span.rows, newAt, pitch); };
      writeOld();
      writeNew();
      const bool same = oldTexels == newTexels;
      const int frames = 100;
      const auto [oldNs, newNs] = nsPerFrame(writeOld, writeNew, frames);
      std::printf(
          "%dx%d (x%d,%d) %-11s (%4d texture rows): before %9.0f ns, after %9.0f ns, "
          "%.2f times as fast, texels %s\n",
          size.width, size.height, layout.factors.x, layout.factors.y, span.name,
          span.rows.end - span.rows.first, oldNs, newNs, oldNs / newNs,
          same ? "the same" : "DIFFER");
      if (!same) return 1;
    }
  }
  return 0;
}
