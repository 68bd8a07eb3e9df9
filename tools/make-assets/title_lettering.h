// The big blood-red lettering of the game's name: chunky pixel glyphs, bevelled and dripping.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/make-assets/rgb_canvas.h"

namespace assetgen {

// How the title letters are coloured and sized.
struct TitleStyle {
  // Canvas pixels per glyph cell.
  int scale = 3;
  // Fill at the top and at the bottom of the letters.
  Rgb top = rgb255(236, 52, 30);
  Rgb bottom = rgb255(96, 4, 8);
  // The lit upper-left edge and the shaded lower-right edge.
  Rgb highlight = rgb255(255, 170, 130);
  Rgb shade = rgb255(58, 0, 6);
  // The one-pixel rim around everything.
  Rgb outline = rgb255(18, 0, 4);
  // Darkening of the background under the drop shadow, and its offset.
  double shadowAlpha = 0.65;
  int shadowOffsetPx = 3;
  // The longest blood drip, in glyph cells; 0 for none.
  int longestDripCells = 5;
};

// Glyph cells from the top of a title letter to its bottom.
inline constexpr int titleGlyphRows = 14;

// The width in pixels of `word` (capitals K, O, P, F, L, S only) at `scale`.
int titleWidthPx(std::string_view word, int scale);

// Draws `word` with the top-left of its first letter at (x, y); the drips are placed by `dripSeed`.
void drawTitleWord(RgbCanvas& canvas, int x, int y, std::string_view word, const TitleStyle& style,
                   uint32_t dripSeed);

}  // namespace assetgen
