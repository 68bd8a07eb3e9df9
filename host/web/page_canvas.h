// The screen on the page's canvas: colour numbers turned into the colours they show.
#pragma once

#include <cstdint>
#include <span>

namespace host::web {

// Draws `pixels` (width * height colour numbers) in the colours of `paletteRgb` (3 bytes each)
// on the page's canvas: the rows that changed since the last call, nothing when none did.
void drawPixelsOnPage(std::span<const uint8_t> pixels, std::span<const uint8_t> paletteRgb,
                      int width, int height);

}  // namespace host::web
