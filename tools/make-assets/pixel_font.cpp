// Text rendering with the pixel font.
#include "tools/make-assets/pixel_font.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/make-assets/pixel_font_glyphs.h"

namespace assetgen {
namespace {

// Turns UTF-8 text into blocks of ink on a canvas, one scaled square for each '#' in a glyph's
// rows. Text is first decoded into code points, each is looked up in the glyph table, and a pen
// position moves right by glyph width plus gap. Measuring and drawing share the lookup and the
// gap, so centring matches what is drawn. Nothing is kept between calls.
constexpr int letterGapPx = 1;

std::vector<char32_t> decodeUtf8(std::string_view text) {
  std::vector<char32_t> codePoints;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      codePoints.push_back(lead);
    } else if ((lead & 0xE0) == 0xC0 && i + 1 < text.size()) {
      const auto trail = static_cast<unsigned char>(text[++i]);
      // The lead byte gives the top five bits and the trail byte the low six: C3 A4 gives (3 << 6)
      // | 36 = 228, which is "ä".
      codePoints.push_back(static_cast<char32_t>(((lead & 0x1F) << 6) | (trail & 0x3F)));
    } else {
      throw std::invalid_argument("pixel font text must be ASCII or two-byte UTF-8");
    }
  }
  return codePoints;
}

const GlyphArt& glyphFor(char32_t codePoint) {
  for (const GlyphArt& glyph : pixelFontGlyphs()) {
    if (glyph.codePoint == codePoint) return glyph;
  }
  throw std::invalid_argument("pixel font has no glyph for code point " +
                              std::to_string(static_cast<uint32_t>(codePoint)));
}

int glyphWidth(const GlyphArt& glyph) {
  return static_cast<int>(std::strlen(glyph.rows[0]));
}

}  // namespace

int textWidthPx(std::string_view text, int scale) {
  int width = 0;
  const std::vector<char32_t> codePoints = decodeUtf8(text);
  for (size_t i = 0; i < codePoints.size(); ++i) {
    width += glyphWidth(glyphFor(codePoints[i]));
    // The gap goes only between glyphs: two glyphs 5 wide at scale 2 measure (5 + 1 + 5) * 2 = 22.
    if (i + 1 < codePoints.size()) width += letterGapPx;
  }
  return width * scale;
}

void drawText(RgbCanvas& canvas, int x, int y, std::string_view text, int scale, Rgb ink) {
  int penX = x;
  for (char32_t codePoint : decodeUtf8(text)) {
    const GlyphArt& glyph = glyphFor(codePoint);
    const int width = glyphWidth(glyph);
    // A null row ends the glyph early, so glyphs without descenders need not fill all nine rows.
    for (int row = 0; row < pixelFontLineHeight && glyph.rows[static_cast<size_t>(row)]; ++row) {
      const char* line = glyph.rows[static_cast<size_t>(row)];
      if (static_cast<int>(std::strlen(line)) != width) {
        throw std::logic_error("pixel font glyph rows differ in width");
      }
      for (int column = 0; column < width; ++column) {
        if (line[column] == '#') {
          canvas.fillRect(penX + column * scale, y + row * scale, scale, scale, ink);
        }
      }
    }
    penX += (width + letterGapPx) * scale;
  }
}

void drawShadowedText(RgbCanvas& canvas, int x, int y, std::string_view text, int scale, Rgb ink,
                      Rgb shadow, int offsetPx) {
  drawText(canvas, x + offsetPx, y + offsetPx, text, scale, shadow);
  drawText(canvas, x, y, text, scale, ink);
}

void drawCentredText(RgbCanvas& canvas, int centreX, int y, std::string_view text, int scale,
                     Rgb ink, Rgb shadow, int shadowOffsetPx) {
  // Measuring looks up every glyph, so a missing one throws before anything is painted.
  const int x = centreX - textWidthPx(text, scale) / 2;
  drawShadowedText(canvas, x, y, text, scale, ink, shadow, shadowOffsetPx);
}

}  // namespace assetgen
