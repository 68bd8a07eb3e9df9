// Changed rows between frames, and the one pass from colour numbers to scaled texels.
#include "host/sdl/frame_texels.h"

#include <algorithm>
#include <cstring>

namespace host::sdl {
namespace {

// `weight` 256ths of the way from texel `a` to texel `b`, each 8-bit channel on its own.
uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t inverse = 256 - weight;
  // Two channels at a time, each in 16 bits with room for the product.
  const uint32_t oddChannels =
      (((a & 0xFF00FFu) * inverse + (b & 0xFF00FFu) * weight + 0x800080u) >> 8) & 0xFF00FFu;
  const uint32_t evenChannels =
      ((((a >> 8) & 0xFF00FFu) * inverse + ((b >> 8) & 0xFF00FFu) * weight + 0x800080u) >> 8) &
      0xFF00FFu;
  return oddChannels | evenChannels << 8;
}

}  // namespace

RowSpan changedRows(std::span<const uint8_t> before, std::span<const uint8_t> after, int width,
                    int height) {
  const auto rowLength = static_cast<size_t>(width);
  auto differs = [&](int row) {
    const size_t at = static_cast<size_t>(row) * rowLength;
    return std::memcmp(before.data() + at, after.data() + at, rowLength) != 0;
  };
  int first = 0;
  while (first < height && !differs(first)) ++first;
  if (first == height) return {};
  int end = height;
  while (end > first + 1 && !differs(end - 1)) --end;
  return {first, end};
}

std::vector<Tap> tapsFor(int frameLength, int factor, int textureLength) {
  std::vector<Tap> taps(static_cast<size_t>(std::max(textureLength, 0)));
  if (frameLength <= 0 || factor <= 0) return taps;
  const int64_t enlarged = int64_t{frameLength} * factor;
  const int64_t twiceLength = 2 * int64_t{textureLength};
  for (int at = 0; at < textureLength; ++at) {
    // Texel centre `at` + 1/2 lands on enlarged position (at + 1/2) * enlarged / length - 1/2.
    const int64_t position = (2 * int64_t{at} + 1) * enlarged - textureLength;
    int64_t left = 0;
    int64_t weight = 0;
    if (position > 0) {
      left = position / twiceLength;
      weight = ((position % twiceLength) * 256 + textureLength) / twiceLength;
    }
    if (weight == 256) {
      ++left;
      weight = 0;
    }
    left = std::min(left, enlarged - 1);
    const int64_t right = std::min(left + 1, enlarged - 1);
    Tap& tap = taps[static_cast<size_t>(at)];
    tap.first = static_cast<int>(left / factor);
    tap.second = static_cast<int>(right / factor);
    tap.weight = static_cast<int>(weight);
    // Both neighbours inside one enlarged pixel, or none of the second: the pixel alone.
    if (tap.first == tap.second || tap.weight == 0) {
      tap.second = tap.first;
      tap.weight = 0;
    }
  }
  return taps;
}

TexelWriter::TexelWriter(int frameWidth, int frameHeight, const Layout& layout)
    : frameWidth_(frameWidth),
      columns_(tapsFor(frameWidth, layout.factors.x, layout.textureWidth)),
      rows_(tapsFor(frameHeight, layout.factors.y, layout.textureHeight)) {
  for (ScaledRow& slot : scaled_) slot.texels.resize(columns_.size());
}

RowSpan TexelWriter::textureRowsOf(RowSpan frameRows) const {
  const int count = static_cast<int>(rows_.size());
  int first = 0;
  while (first < count && rows_[static_cast<size_t>(first)].second < frameRows.first) ++first;
  int end = first;
  while (end < count && rows_[static_cast<size_t>(end)].first < frameRows.end) ++end;
  return {first, end};
}

void TexelWriter::scaleRow(std::span<const uint8_t> pixels, const TexelPalette& palette,
                           int frameRow, uint32_t* out) const {
  const uint8_t* source =
      pixels.data() + static_cast<size_t>(frameRow) * static_cast<size_t>(frameWidth_);
  for (const Tap& tap : columns_) {
    const uint32_t texel = palette[source[tap.first]];
    *out++ = tap.weight == 0
                 ? texel
                 : mix(texel, palette[source[tap.second]], static_cast<uint32_t>(tap.weight));
  }
}

const uint32_t* TexelWriter::scaledRow(std::span<const uint8_t> pixels, const TexelPalette& palette,
                                       int frameRow, int keepRow) {
  for (ScaledRow& slot : scaled_) {
    if (slot.frameRow == frameRow) return slot.texels.data();
  }
  ScaledRow& slot = scaled_[0].frameRow == keepRow ? scaled_[1] : scaled_[0];
  scaleRow(pixels, palette, frameRow, slot.texels.data());
  slot.frameRow = frameRow;
  return slot.texels.data();
}

void TexelWriter::write(std::span<const uint8_t> pixels, const TexelPalette& palette,
                        RowSpan textureRows, uint32_t* texels, int pitchTexels) {
  // Rows scaled for an earlier frame or palette are no use now.
  for (ScaledRow& slot : scaled_) slot.frameRow = -1;
  const size_t rowBytes = columns_.size() * sizeof(uint32_t);
  for (int row = textureRows.first; row < textureRows.end; ++row) {
    const Tap& tap = rows_[static_cast<size_t>(row)];
    uint32_t* out = texels + static_cast<ptrdiff_t>(row - textureRows.first) * pitchTexels;
    if (tap.weight == 0) {
      const Tap* above = row > textureRows.first ? &rows_[static_cast<size_t>(row - 1)] : nullptr;
      // The rows of one enlarged pixel row are alike: copy the one just written.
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

}  // namespace host::sdl
