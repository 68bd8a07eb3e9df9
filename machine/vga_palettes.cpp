// The palettes the VGA BIOS loads when it sets a mode.
#include <array>
#include <cstdint>

#include "machine/vga.h"

namespace machine {
namespace {

using Entry = std::array<uint8_t, 3>;

// One colour of the 64-colour EGA set: bits 0-2 strong blue, green, red; bits 3-5 weak ones.
Entry egaColour(int bits) {
  auto component = [bits](int strong, int weak) {
    return static_cast<uint8_t>(((bits >> strong) & 1) * 0x2A + ((bits >> weak) & 1) * 0x15);
  };
  return {component(2, 5), component(1, 4), component(0, 3)};
}

// The 16 colours of the CGA/EGA text palette.
Entry cgaColour(int index) {
  if (index == 6) return {0x2A, 0x15, 0x00};  // brown, not dark yellow
  const uint8_t bright = (index & 8) ? 0x15 : 0x00;
  return {static_cast<uint8_t>(((index >> 2) & 1) * 0x2A + bright),
          static_cast<uint8_t>(((index >> 1) & 1) * 0x2A + bright),
          static_cast<uint8_t>((index & 1) * 0x2A + bright)};
}

// A wheel of 24 hues at one intensity and saturation, from blue through red, yellow, green.
void addHueWheel(std::array<Entry, 256>& palette, int& at, const std::array<uint8_t, 5>& level) {
  // Each hue step raises or lowers one component through the five levels.
  const uint8_t lo = level[0];
  const uint8_t hi = level[4];
  auto ramp = [&](int i) { return level[static_cast<size_t>(i)]; };
  for (int i = 0; i < 4; ++i) palette[static_cast<size_t>(at++)] = {ramp(i), lo, hi};
  for (int i = 4; i > 0; --i) palette[static_cast<size_t>(at++)] = {hi, lo, ramp(i)};
  for (int i = 0; i < 4; ++i) palette[static_cast<size_t>(at++)] = {hi, ramp(i), lo};
  for (int i = 4; i > 0; --i) palette[static_cast<size_t>(at++)] = {ramp(i), hi, lo};
  for (int i = 0; i < 4; ++i) palette[static_cast<size_t>(at++)] = {lo, hi, ramp(i)};
  for (int i = 4; i > 0; --i) palette[static_cast<size_t>(at++)] = {lo, ramp(i), hi};
}

}  // namespace

std::array<std::array<uint8_t, 3>, 64> egaPalette64() {
  std::array<Entry, 64> palette{};
  for (int i = 0; i < 64; ++i) palette[static_cast<size_t>(i)] = egaColour(i);
  return palette;
}

std::array<std::array<uint8_t, 3>, 256> standardPalette256() {
  std::array<Entry, 256> palette{};
  for (int i = 0; i < 16; ++i) palette[static_cast<size_t>(i)] = cgaColour(i);
  constexpr uint8_t grey[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
  for (int i = 0; i < 16; ++i) palette[static_cast<size_t>(16 + i)] = {grey[i], grey[i], grey[i]};
  // Three intensities, each with high, moderate and low saturation.
  constexpr std::array<std::array<uint8_t, 5>, 9> wheels = {{
      {0x00, 0x10, 0x1F, 0x2F, 0x3F},
      {0x1F, 0x27, 0x2F, 0x37, 0x3F},
      {0x2D, 0x31, 0x36, 0x3A, 0x3F},
      {0x00, 0x07, 0x0E, 0x15, 0x1C},
      {0x0E, 0x11, 0x15, 0x18, 0x1C},
      {0x14, 0x16, 0x18, 0x1A, 0x1C},
      {0x00, 0x04, 0x08, 0x0C, 0x10},
      {0x08, 0x0A, 0x0C, 0x0E, 0x10},
      {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
  }};
  int at = 32;
  for (const auto& wheel : wheels) addHueWheel(palette, at, wheel);
  // Entries 248 to 255 stay black.
  return palette;
}

}  // namespace machine
