// Title lettering: glyph mask, drips, then shadow, outline and bevelled fill.
#include "tools/make-assets/title_lettering.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "tools/make-assets/prng.h"

namespace assetgen {
namespace {

constexpr int letterGapCells = 2;

struct TitleGlyph {
  char letter = 0;
  std::array<const char*, titleGlyphRows> rows{};
};

constexpr TitleGlyph titleGlyphs[] = {
    {'K',
     {"####....####", "####...####.", "####..####..", "####.####...", "########....",
      "#######.....", "######......", "######......", "#######.....", "########....",
      "####.####...", "####..####..", "####...####.", "####....####"}},
    {'O',
     {"...######...", ".##########.", "############", "####....####", "####....####",
      "####....####", "####....####", "####....####", "####....####", "####....####",
      "####....####", "############", ".##########.", "...######..."}},
    {'P',
     {"##########..", "###########.", "############", "####....####", "####....####",
      "####....####", "############", "###########.", "##########..", "####........",
      "####........", "####........", "####........", "####........"}},
    {'F',
     {"###########", "###########", "###########", "####.......", "####.......", "####.......",
      "#########..", "#########..", "#########..", "####.......", "####.......", "####.......",
      "####.......", "####......."}},
    {'L',
     {"####.......", "####.......", "####.......", "####.......", "####.......", "####.......",
      "####.......", "####.......", "####.......", "####.......", "####.......", "###########",
      "###########", "###########"}},
    {'S',
     {"..#########.", ".###########", "#####...####", "####........", "####........",
      "##########..", ".##########.", "..##########", "........####", "........####",
      "####....####", "####...#####", "###########.", ".#########.."}},
};

const TitleGlyph& titleGlyphFor(char letter) {
  for (const TitleGlyph& glyph : titleGlyphs) {
    if (glyph.letter == letter) return glyph;
  }
  throw std::invalid_argument(std::string("title lettering has no glyph for '") + letter + "'");
}

int glyphColumns(const TitleGlyph& glyph) { return static_cast<int>(std::strlen(glyph.rows[0])); }

// A boolean coverage grid in canvas pixels, with a margin for outline, shadow and drips.
class Mask {
 public:
  Mask(int widthIn, int heightIn)
      : width(widthIn), height(heightIn), cells(static_cast<size_t>(widthIn) * heightIn, false) {}
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && cells[static_cast<size_t>(y) * width + x];
  }
  void set(int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height) cells[static_cast<size_t>(y) * width + x] = true;
  }
  bool nearInk(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (at(x + dx, y + dy)) return true;
      }
    }
    return false;
  }
  const int width;
  const int height;

 private:
  std::vector<bool> cells;
};

// Hangs one drip under a glyph cell: a thin trickle widening into a round drop.
void addDrip(Mask& mask, int leftPx, int topPx, int widthPx, int lengthPx) {
  for (int y = topPx; y < topPx + lengthPx; ++y) {
    for (int x = leftPx; x < leftPx + widthPx; ++x) mask.set(x, y);
  }
  const double radius = widthPx * 0.5 + 0.9;
  const double centreX = leftPx + widthPx * 0.5;
  const double centreY = topPx + lengthPx;
  for (int y = static_cast<int>(centreY - radius) - 1; y <= static_cast<int>(centreY + radius) + 1;
       ++y) {
    for (int x = static_cast<int>(centreX - radius) - 1; x <= static_cast<int>(centreX + radius) + 1;
         ++x) {
      const double dx = x + 0.5 - centreX;
      const double dy = (y + 0.5 - centreY) * pixelAspect;
      if (dx * dx + dy * dy <= radius * radius) mask.set(x, y);
    }
  }
}

void addDrips(Mask& mask, const TitleGlyph& glyph, int glyphLeftPx, int marginPx,
              const TitleStyle& style, Prng& random) {
  if (style.longestDripCells <= 0) return;
  const int columns = glyphColumns(glyph);
  std::vector<int> bottomColumns;
  for (int column = 1; column + 1 < columns; ++column) {
    if (glyph.rows[titleGlyphRows - 1][column] == '#') bottomColumns.push_back(column);
  }
  if (bottomColumns.empty()) return;
  const int dripCount = 1 + static_cast<int>(random.next() % 2);
  for (int drip = 0; drip < dripCount; ++drip) {
    const int column = bottomColumns[random.next() % bottomColumns.size()];
    const int lengthCells = 1 + static_cast<int>(random.next() % style.longestDripCells);
    const int widthPx = std::max(2, style.scale - (random.next() % 2 == 0 ? 0 : 1));
    addDrip(mask, glyphLeftPx + column * style.scale, marginPx + titleGlyphRows * style.scale,
            widthPx, lengthCells * style.scale + static_cast<int>(random.next() % 3));
  }
}

}  // namespace

int titleWidthPx(std::string_view word, int scale) {
  int cells = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    cells += glyphColumns(titleGlyphFor(word[i]));
    if (i + 1 < word.size()) cells += letterGapCells;
  }
  return cells * scale;
}

void drawTitleWord(RgbCanvas& canvas, int x, int y, std::string_view word, const TitleStyle& style,
                   uint32_t dripSeed) {
  const int scale = style.scale;
  const int marginPx = 4 + style.shadowOffsetPx;
  const int glyphHeightPx = titleGlyphRows * scale;
  Mask mask(titleWidthPx(word, scale) + 2 * marginPx,
            glyphHeightPx + (style.longestDripCells + 2) * scale + 2 * marginPx);
  Prng random(dripSeed);
  int penPx = marginPx;
  for (char letter : word) {
    const TitleGlyph& glyph = titleGlyphFor(letter);
    for (int row = 0; row < titleGlyphRows; ++row) {
      for (int column = 0; column < glyphColumns(glyph); ++column) {
        if (glyph.rows[static_cast<size_t>(row)][column] != '#') continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) mask.set(penPx + column * scale + dx, marginPx + row * scale + dy);
        }
      }
    }
    addDrips(mask, glyph, penPx, marginPx, style, random);
    penPx += (glyphColumns(glyph) + letterGapCells) * scale;
  }

  const int originX = x - marginPx;
  const int originY = y - marginPx;
  const int offset = style.shadowOffsetPx;
  for (int my = 0; my < mask.height; ++my) {
    for (int mx = 0; mx < mask.width; ++mx) {
      const int cx = originX + mx;
      const int cy = originY + my;
      if (mask.at(mx, my)) {
        const double depth = std::clamp(static_cast<double>(my - marginPx) / glyphHeightPx, 0.0, 1.0);
        Rgb fill = mix(style.top, style.bottom, depth);
        if (!mask.at(mx, my - 1) || !mask.at(mx - 1, my)) {
          fill = mix(fill, style.highlight, 0.7);
        } else if (!mask.at(mx, my + 1) || !mask.at(mx + 1, my)) {
          fill = style.shade;
        } else if (!mask.at(mx, my - 2) || !mask.at(mx - 2, my)) {
          fill = mix(fill, style.highlight, 0.25);
        }
        canvas.set(cx, cy, fill);
      } else if (mask.nearInk(mx, my)) {
        canvas.set(cx, cy, style.outline);
      } else if (mask.nearInk(mx - offset, my - offset)) {
        canvas.blend(cx, cy, Rgb{}, style.shadowAlpha);
      }
    }
  }
}

}  // namespace assetgen
