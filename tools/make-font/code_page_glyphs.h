// Choosing, for each of the 256 codes of a code page, the glyph a PSF font draws for it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tools/make-font/psf_font.h"

namespace fontgen {

// The 256 glyphs of a code page at 8 pixels wide, one byte per row with the leftmost pixel in
// bit 7.
struct CodePageGlyphs {
  // Rows of each code's glyph, heightPixels bytes each.
  std::array<std::vector<uint8_t>, 256> glyphRows;
  // The codes the font lacks but the half-height font has, in ascending order.
  std::vector<uint8_t> stretchedCodes;
  // The codes whose character no font has, in ascending order; they show the fallback glyph.
  std::vector<uint8_t> fallbackCodes;
};

// A hollow box `heightPixels` tall, drawn for characters the font lacks.
std::vector<uint8_t> fallbackGlyph(int heightPixels);

// Looks up each code's character (or a near-identical one) in the font, then in `halfHeightFont`
// if given, drawing each of its rows twice; spaces (U+0020, U+00A0) are always blank. Throws
// FontError unless the fonts are 8 pixels wide and `heightPixels` and half of it tall.
CodePageGlyphs selectCodePageGlyphs(const PsfFont& font,
                                    const std::array<char32_t, 256>& codePoints, int heightPixels,
                                    const PsfFont* halfHeightFont = nullptr);

}  // namespace fontgen
