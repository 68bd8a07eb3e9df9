// An 8-bit indexed-colour PNG, such as the runners' shots, read by the tests' PNG reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "support/png_read_back.h"

namespace testing_support {

// The colour numbers and the palette of an 8-bit indexed-colour image.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;   // colour numbers, row by row
  std::vector<uint8_t> palette;  // red, green, blue per entry
  // The colour number at column `x` of row `y`.
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// The image in `path`, or an empty one (width 0) when it cannot be read or is not stored as 8-bit
// indexed colour.
inline IndexedImage readIndexedPng(const std::filesystem::path& path) {
  std::optional<ReadPng> png = readPng(path);
  if (!png || png->colourType != PNG_COLOR_TYPE_PALETTE || png->bitDepth != 8) return {};
  // At 8 bits a pixel a stored row is one byte a pixel, so the rows follow one another.
  return {static_cast<int>(png->width), static_cast<int>(png->height), std::move(png->pixels),
          std::move(png->palette)};
}

}  // namespace testing_support
