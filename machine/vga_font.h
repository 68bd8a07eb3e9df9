// The code-page-437 display font of the emulated VGA, generated at build time from console fonts.
#pragma once

#include <cstdint>

namespace machine {

// The 8x8 glyph of each code for the 320x200 mode: one byte per row, leftmost pixel in bit 7.
extern const uint8_t vgaFont8x8[256][8];

// The 8x16 glyph of each code for the 640x480 mode: one byte per row, leftmost pixel in bit 7.
extern const uint8_t vgaFont8x16[256][16];

}  // namespace machine
