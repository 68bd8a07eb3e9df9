// The screen on the page's canvas: colour numbers turned into the colours they show, sharply
// scaled to the canvas's size in device pixels.
#pragma once

#include <cstdint>
#include <span>

namespace host::web {

// Draws `pixels` (width * height colour numbers) in the colours of `paletteRgb` (3 bytes each)
// on the page's canvas: the canvas rows the frame's changed rows show in, every row when the
// canvas changed since the last drawing, nothing when neither did.
void drawPixelsOnPage(std::span<const uint8_t> pixels, std::span<const uint8_t> paletteRgb,
                      int width, int height);

// Draws the frame drawn last again whole, for a canvas that changed while no frame came.
void redrawPageCanvas();

}  // namespace host::web
