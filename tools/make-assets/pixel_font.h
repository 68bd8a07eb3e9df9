// Drawing text with the pixel font, scaled by whole numbers so that it stays crisp.
#pragma once

#include <string_view>

#include "tools/make-assets/rgb_canvas.h"

namespace assetgen {

// Rows of a text line including descenders.
inline constexpr int pixelFontLineHeight = 9;

// The width in canvas pixels of UTF-8 `text` drawn at `scale`; throws std::invalid_argument for a
// character the font lacks.
int textWidthPx(std::string_view text, int scale);

// Draws UTF-8 `text` with its top-left corner at (x, y), each font pixel a scale x scale block.
void drawText(RgbCanvas& canvas, int x, int y, std::string_view text, int scale, Rgb ink);

// Draws text over a copy of itself in `shadow`, `offsetPx` to the right and down.
void drawShadowedText(RgbCanvas& canvas, int x, int y, std::string_view text, int scale, Rgb ink,
                      Rgb shadow, int offsetPx);

// Draws text horizontally centred on `centreX`.
void drawCentredText(RgbCanvas& canvas, int centreX, int y, std::string_view text, int scale,
                     Rgb ink, Rgb shadow, int shadowOffsetPx);

}  // namespace assetgen
