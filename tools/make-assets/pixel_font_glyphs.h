// The glyph shapes of the generator's small proportional pixel font.
#pragma once

#include <array>
#include <span>

namespace assetgen {

// Rows of one glyph: '#' is ink, '.' is paper; rows 0..6 stand on the baseline under row 6,
// rows 7..8 are descenders. Unused rows are null. All rows of a glyph are equally long.
struct GlyphArt {
  // The Unicode code point the glyph shows.
  char32_t codePoint = 0;
  // Up to nine rows from the top.
  std::array<const char*, 9> rows{};
};

// Every glyph of the font.
std::span<const GlyphArt> pixelFontGlyphs();

}  // namespace assetgen
