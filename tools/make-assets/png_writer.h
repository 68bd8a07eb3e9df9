// Encoding of true-colour pictures with transparency as PNG files, through libpng.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// A picture with straight (not premultiplied) alpha, rows from the top.
struct RgbaPicture {
  // Width in pixels.
  int widthPx = 0;
  // Height in pixels.
  int heightPx = 0;
  // widthPx * heightPx pixels as red, green, blue, alpha bytes, row by row.
  std::vector<uint8_t> rgba;
};

// The whole PNG file for `picture`: 8-bit RGBA; throws std::runtime_error if libpng refuses it.
std::vector<uint8_t> encodePng(const RgbaPicture& picture);

}  // namespace assetgen
