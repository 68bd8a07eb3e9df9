// Glyph selection for a code page from PSF fonts' Unicode tables, with a hollow-box fallback.
#include "tools/make-font/code_page_glyphs.h"

#include <string>
#include <utility>

namespace fontgen {
namespace {

constexpr int cellWidthPixels = 8;
constexpr char32_t space = 0x0020;
constexpr char32_t noBreakSpace = 0x00A0;
constexpr uint8_t boxEdgeRow = 0x7E;  // pixels 1 to 6 set
constexpr uint8_t boxSideRow = 0x42;  // pixels 1 and 6 set

// Characters that fonts commonly carry under a near-identical code point instead (the pointers
// of codes 16 and 17).
constexpr std::pair<char32_t, char32_t> equivalentCodePoints[] = {
    {0x25BA, 0x25B6},  // black right-pointing pointer: black right-pointing triangle
    {0x25C4, 0x25C0},  // black left-pointing pointer: black left-pointing triangle
};

void requireCellSize(const PsfFont& font, int heightPixels) {
  if (font.widthPixels != cellWidthPixels || font.heightPixels != heightPixels) {
    throw FontError("the font has " + std::to_string(font.widthPixels) + "x" +
                    std::to_string(font.heightPixels) + " glyphs, but " +
                    std::to_string(cellWidthPixels) + "x" + std::to_string(heightPixels) +
                    " are needed");
  }
}

const std::vector<uint8_t>* findExactGlyph(const PsfFont& font, char32_t codePoint) {
  const auto found = font.glyphForCodePoint.find(codePoint);
  return found == font.glyphForCodePoint.end() ? nullptr : &font.glyphs[found->second];
}

// The font's glyph for the character or, failing that, for its equivalent.
const std::vector<uint8_t>* findGlyph(const PsfFont& font, char32_t codePoint) {
  if (const auto* glyph = findExactGlyph(font, codePoint)) return glyph;
  for (const auto& [original, equivalent] : equivalentCodePoints) {
    if (codePoint == original) return findExactGlyph(font, equivalent);
  }
  return nullptr;
}

std::vector<uint8_t> doubleRows(const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> doubled;
  doubled.reserve(rows.size() * 2);
  for (const uint8_t row : rows) doubled.insert(doubled.end(), 2, row);
  return doubled;
}

}  // namespace

std::vector<uint8_t> fallbackGlyph(int heightPixels) {
  std::vector<uint8_t> rows(static_cast<size_t>(heightPixels), 0);
  // Leave a margin above and below so the box reads as a box, not as part of a frame line.
  const int margin = heightPixels / 8;
  const int top = margin;
  const int bottom = heightPixels - 1 - margin;
  for (int row = top; row <= bottom; ++row) {
    rows[static_cast<size_t>(row)] = (row == top || row == bottom) ? boxEdgeRow : boxSideRow;
  }
  return rows;
}

CodePageGlyphs selectCodePageGlyphs(const PsfFont& font,
                                    const std::array<char32_t, 256>& codePoints, int heightPixels,
                                    const PsfFont* halfHeightFont) {
  requireCellSize(font, heightPixels);
  if (halfHeightFont) {
    if (heightPixels % 2 != 0)
      throw FontError("an odd glyph height cannot be made of doubled rows");
    requireCellSize(*halfHeightFont, heightPixels / 2);
  }
  CodePageGlyphs result;
  for (size_t code = 0; code < codePoints.size(); ++code) {
    const char32_t codePoint = codePoints[code];
    auto& rows = result.glyphRows[code];
    if (codePoint == space || codePoint == noBreakSpace) {
      rows.assign(static_cast<size_t>(heightPixels), 0);
    } else if (const auto* glyph = findGlyph(font, codePoint)) {
      rows = *glyph;
    } else if (const auto* halfGlyph =
                   halfHeightFont ? findGlyph(*halfHeightFont, codePoint) : nullptr) {
      rows = doubleRows(*halfGlyph);
      result.stretchedCodes.push_back(static_cast<uint8_t>(code));
    } else {
      rows = fallbackGlyph(heightPixels);
      result.fallbackCodes.push_back(static_cast<uint8_t>(code));
    }
  }
  return result;
}

}  // namespace fontgen
