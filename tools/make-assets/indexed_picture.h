// A 256-colour picture: one palette index per pixel and the palette as 8-bit RGB.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace assetgen {

// One palette entry as stored in a file: red, green, blue, each 0..255.
struct PaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

// A picture in palette form, rows from the top, pixels from the left.
struct IndexedPicture {
  // Width in pixels.
  int widthPx = 0;
  // Height in pixels.
  int heightPx = 0;
  // widthPx * heightPx palette indices, row by row.
  std::vector<uint8_t> pixels;
  // The 256 colours the indices refer to.
  std::array<PaletteEntry, 256> palette{};
};

}  // namespace assetgen
