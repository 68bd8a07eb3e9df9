// A picture of one colour throughout for the window tests, so that anything else in the window
// is the notice drawn over it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

namespace sdl_test {

// The red of every pixel of the plain picture.
inline constexpr uint8_t plainRed = 200;

// Presents a 320x200 picture of palette colour 5, red `plainRed`, on `host`; gives its pixels.
template <typename HostType>
std::vector<uint8_t> presentPlainFrame(HostType& host) {
  std::vector<uint8_t> pixels(320 * 200, 5);
  std::vector<uint8_t> palette(256 * 3, 0);
  palette[5 * 3] = plainRed;
  host.present({.width = 320,
                .height = 200,
                .mode = 0x13,
                .pixels = pixels,
                .paletteRgb = palette,
                .colourCount = 256});
  return pixels;
}

}  // namespace sdl_test
