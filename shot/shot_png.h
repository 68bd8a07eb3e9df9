// Screen shots: the last presented frame, kept and written as an indexed PNG.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host.h"

namespace host {

// A copy of a presented frame that outlives the program's screen memory.
struct ShotFrame {
  int width = 320;
  int height = 200;
  int mode = 0x13;
  std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200);  // black until a frame comes
  std::array<uint8_t, 256 * 3> paletteRgb{};
  int colourCount = 256;

  // Copies what `frame` shows.
  void copyFrom(const Frame& frame);
};

// How many palette entries a shot of `frame` has: the mode's colours, or more where a pixel
// holds a higher colour number.
int shotPaletteSize(const ShotFrame& frame);

// Writes `frame` to `path` as an 8-bit palette PNG: each pixel its colour number, the palette
// the colours they show; a failure throws Stop{1, ...}.
void writeShotPng(const std::filesystem::path& path, const ShotFrame& frame);

}  // namespace host
