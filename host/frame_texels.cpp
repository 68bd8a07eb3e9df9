// The one pass from colour numbers to scaled texels, for the window's texture and the page's
// canvas.
#include "host/frame_texels.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace host {
namespace {

// `weight` 256ths of the way from texel `a` to texel `b`, each 8-bit channel on its own.
uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
  // The same texel mixed with itself is itself: most of a screen is one colour beside itself.
  if (a == b) return a;
  const uint32_t inverse = 256 - weight;
  // Two channels at a time, each in 16 bits with room for the product.
  const uint32_t oddChannels =
      (((a & 0xFF00FFu) * inverse + (b & 0xFF00FFu) * weight + 0x800080u) >> 8) & 0xFF00FFu;
  const uint32_t evenChannels =
      ((((a >> 8) & 0xFF00FFu) * inverse + ((b >> 8) & 0xFF00FFu) * weight + 0x800080u) >> 8) &
      0xFF00FFu;
  return oddChannels | evenChannels << 8;
}

#ifdef __SSE2__
// `mix` of four texel pairs at once: the same sums, each channel in a 16-bit lane (the largest,
// 255 * 256 + 128, still fits), `inverse` and `weight` the factors for each lane.
__m128i mixFour(__m128i a, __m128i b, __m128i inverse, __m128i weight) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(0x80);
  auto mixHalf = [&](__m128i aChannels, __m128i bChannels, __m128i inverseLanes,
                     __m128i weightLanes) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(aChannels, inverseLanes),
                                      _mm_mullo_epi16(bChannels, weightLanes));
    return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
  };
  return _mm_packus_epi16(
      mixHalf(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), inverse, weight),
      mixHalf(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), inverse, weight));
}
#endif

// `count` texels of `texel`; with `roundUp` the last four at a time may run on up to 3 past.
void fill(uint32_t texel, uint32_t* out, int count, [[maybe_unused]] bool roundUp) {
  int x = 0;
#ifdef __SSE2__
  const __m128i four = _mm_set1_epi32(static_cast<int>(texel));
  const int fourEnd = roundUp ? count : count - 3;
  for (; x < fourEnd; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), four);
#endif
  for (; x < count; ++x) out[x] = texel;
}

// Each of `count` texels `weight` 256ths of the way from `upper`'s to `lower`'s.
void mixRows(const uint32_t* upper, const uint32_t* lower, uint32_t weight, uint32_t* out,
             size_t count) {
  size_t x = 0;
#ifdef __SSE2__
  const __m128i weightLanes = _mm_set1_epi16(static_cast<int16_t>(weight));
  const __m128i inverseLanes = _mm_set1_epi16(static_cast<int16_t>(256 - weight));
  for (; x + 4 <= count; x += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), mixFour(a, b, inverseLanes, weightLanes));
  }
#endif
  for (; x < count; ++x) out[x] = mix(upper[x], lower[x], weight);
}

}  // namespace

TexelScale sharpScale(int frameWidth, int frameHeight, int textureWidth, int textureHeight) {
  const auto factor = [](int shown, int frame) {
    return std::max(1, (shown + std::max(frame, 1) - 1) / std::max(frame, 1));
  };
  return {.xFactor = factor(textureWidth, frameWidth),
          .yFactor = factor(textureHeight, frameHeight),
          .textureWidth = textureWidth,
          .textureHeight = textureHeight};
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

TexelWriter::TexelWriter(int frameWidth, int frameHeight, const TexelScale& scale)
    : frameWidth_(frameWidth),
      columns_(tapsFor(frameWidth, scale.xFactor, scale.textureWidth)),
      rows_(tapsFor(frameHeight, scale.yFactor, scale.textureHeight)),
      runs_(runsOf(columns_)) {
  for (ScaledRow& slot : scaled_) slot.texels.resize(columns_.size());
  const bool whole = !runs_.empty() && static_cast<int>(runs_.size()) == frameWidth &&
                     std::all_of(runs_.begin(), runs_.end(), [&](const ColumnRun& run) {
                       return run.first == &run - runs_.data() &&
                              run.fillCount == runs_[0].fillCount && run.mixCount == 0;
                     });
  if (whole) wholeFactor_ = runs_[0].fillCount;
  // A fill written four texels at a time runs on into columns later runs write again, but not
  // past the row's end.
  while (roundedFillRuns_ < runs_.size()) {
    const ColumnRun& run = runs_[roundedFillRuns_];
    if (run.column + (run.fillCount + 3) / 4 * 4 > static_cast<int>(columns_.size())) break;
    ++roundedFillRuns_;
  }
}

std::vector<TexelWriter::ColumnRun> TexelWriter::runsOf(const std::vector<Tap>& columns) {
  std::vector<ColumnRun> runs;
  for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
    const Tap& tap = columns[static_cast<size_t>(column)];
    ColumnRun* last = runs.empty() ? nullptr : &runs.back();
    if (tap.weight != 0) {
      // Mixes before any pixel alone open a run with nothing to fill.
      if (!last) last = &runs.emplace_back(ColumnRun{column, tap.first, 0, 0});
      ++last->mixCount;
    } else if (last && last->mixCount == 0 && last->first == tap.first) {
      ++last->fillCount;
    } else {
      runs.push_back({column, tap.first, 1, 0});
    }
  }
  return runs;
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
  if (wholeFactor_ > 0) {
    // Each pixel a run of the same length: no run to read.
    const int factor = wholeFactor_;
    const int rounded = static_cast<int>(roundedFillRuns_);
    int x = 0;
    for (; x < rounded; ++x) fill(palette[source[x]], out + x * factor, factor, true);
    for (; x < frameWidth_; ++x) fill(palette[source[x]], out + x * factor, factor, false);
    return;
  }
  const Tap* columnTaps = columns_.data();
  // The texels written may alias the runs' ints: every field is read before the first store.
  auto writeRun = [&](const ColumnRun& run, bool roundFill) {
    const int column = run.column;
    const int fillCount = run.fillCount;
    const int mixCount = run.mixCount;
    // Each pixel looked up once for all the texels that show it alone.
    const uint32_t texel = palette[source[run.first]];
    uint32_t* at = out + column;
    fill(texel, at, fillCount, roundFill);
    const Tap* taps = columnTaps + column + fillCount;
    for (int m = 0; m < mixCount; ++m) {
      const Tap tap = taps[m];
      at[fillCount + m] = mix(palette[source[tap.first]], palette[source[tap.second]],
                              static_cast<uint32_t>(tap.weight));
    }
  };
  const ColumnRun* run = runs_.data();
  const ColumnRun* roundedEnd = run + roundedFillRuns_;
  const ColumnRun* end = run + runs_.size();
  for (; run < roundedEnd; ++run) writeRun(*run, true);
  for (; run < end; ++run) writeRun(*run, false);
}

const uint32_t* TexelWriter::keptRow(int frameRow) const {
  for (const ScaledRow& slot : scaled_) {
    if (slot.frameRow == frameRow) return slot.texels.data();
  }
  return nullptr;
}

const uint32_t* TexelWriter::scaledRow(std::span<const uint8_t> pixels, const TexelPalette& palette,
                                       int frameRow, int keepRow) {
  if (const uint32_t* kept = keptRow(frameRow)) return kept;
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
      if (const uint32_t* kept = keptRow(tap.first)) {
        std::memcpy(out, kept, rowBytes);
      } else if (above && above->weight == 0 && above->first == tap.first) {
        // The rows of one enlarged pixel row are alike: copy the one just written.
        std::memcpy(out, out - pitchTexels, rowBytes);
      } else {
        // Kept, so that a blended row next to it need not scale the same frame row again.
        std::memcpy(out, scaledRow(pixels, palette, tap.first, -1), rowBytes);
      }
      continue;
    }
    const uint32_t* upper = scaledRow(pixels, palette, tap.first, tap.second);
    const uint32_t* lower = scaledRow(pixels, palette, tap.second, tap.first);
    mixRows(upper, lower, static_cast<uint32_t>(tap.weight), out, columns_.size());
  }
}

}  // namespace host
