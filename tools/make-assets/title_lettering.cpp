// Title lettering: glyph mask, drips, then shadow, outline and bevelled fill.
#include "tools/make-assets/title_lettering.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/make-assets/prng.h"

namespace assetgen {
namespace {

// Draws a word by first stamping its glyphs and drips into a Mask and then colouring the canvas
// from that mask pixel by pixel. The mask has to be complete before colouring starts, because the
// blur, the edge distance and the outline all look at neighbouring pixels. Letters and gaps are
// measured in glyph cells and multiplied by the scale, while margins, outline and shadow are in
// pixels. One random generator runs through the whole word, so a seed, word and style together fix
// the drips.
constexpr int letterGapCells = 2;

// A '#' is ink and any other character is paper. All rows of a glyph must be equally long, since
// the width is read from the first row alone and then used to index the others.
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

// The result refers into the constant table, so it stays valid. drawTitleWord measures the word
// before it touches the canvas, so an unknown letter throws with nothing drawn.
const TitleGlyph& titleGlyphFor(char letter) {
  for (const TitleGlyph& glyph : titleGlyphs) {
    if (glyph.letter == letter) return glyph;
  }
  throw std::invalid_argument(std::string("title lettering has no glyph for '") + letter + "'");
}

int glyphColumns(const TitleGlyph& glyph) {
  return static_cast<int>(std::strlen(glyph.rows[0]));
}

// A boolean coverage grid in canvas pixels, with a margin for outline, shadow and drips.
class Mask {
 public:
  Mask(int widthIn, int heightIn)
      : width(widthIn), height(heightIn), cells(static_cast<size_t>(widthIn) * heightIn, false) {}
  // Anything outside the grid reads as paper, which lets the neighbourhood scans run over the
  // border without checks of their own.
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && cells[static_cast<size_t>(y) * width + x];
  }
  void set(int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      cells[static_cast<size_t>(y) * width + x] = true;
  }
  // The pixel itself and its diagonal neighbours count too, so a rim built with this test also
  // closes around corners.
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

// Hangs one drip under a glyph cell: a widened neck where it leaves the letter, a trickle, and a
// round drop at its end.
void addDrip(Mask& mask, int leftPx, int topPx, int widthPx, int lengthPx) {
  for (int y = topPx; y < topPx + lengthPx; ++y) {
    // The first two rows are one pixel wider on each side.
    const int neck = y < topPx + 2 ? 1 : 0;
    for (int x = leftPx - neck; x < leftPx + widthPx + neck; ++x) mask.set(x, y);
  }
  // For a trickle 3 pixels wide the radius is 2.5, so the drop bulges a pixel beyond it on either
  // side.
  const double radius = widthPx * 0.5 + 1.0;
  const double centreX = leftPx + widthPx * 0.5;
  const double centreY = topPx + lengthPx - 1;
  for (int y = static_cast<int>(centreY - radius) - 1; y <= static_cast<int>(centreY + radius) + 1;
       ++y) {
    for (int x = static_cast<int>(centreX - radius) - 1;
         x <= static_cast<int>(centreX + radius) + 1; ++x) {
      const double dx = x + 0.5 - centreX;
      // Rows are weighted by pixelAspect before the circle test, so the drop's height in rows
      // differs from its width in columns unless that factor is 1.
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
  // The outermost columns are left out, so the widened neck does not stick out past the side of
  // the letter.
  for (int column = 1; column + 1 < columns; ++column) {
    if (glyph.rows[titleGlyphRows - 1][column] == '#') bottomColumns.push_back(column);
  }
  if (bottomColumns.empty()) return;
  // A letter gets at most two drips, and possibly none.
  const int dripCount = static_cast<int>(random.next() % 3);
  // Far enough from any real column that the first drip always passes the spacing test.
  int previousColumn = -10;
  for (int drip = 0; drip < dripCount; ++drip) {
    const int column = bottomColumns[random.next() % bottomColumns.size()];
    // With longestDripCells at 5 this gives 2 to 5 cells.
    const int lengthCells =
        2 + static_cast<int>(random.next() %
                             static_cast<uint32_t>(std::max(1, style.longestDripCells - 1)));
    // Two drips side by side would merge into a blob.
    if (std::abs(column - previousColumn) < 3) continue;
    // Only a drip that is really hung counts for the spacing. A rejected pick is not tried again,
    // so a letter can end up with fewer than dripCount.
    previousColumn = column;
    // The drip starts on the first pixel row below the glyph, and up to two extra pixels keep
    // lengths from all being whole cells.
    addDrip(mask, glyphLeftPx + column * style.scale, marginPx + titleGlyphRows * style.scale,
            style.scale, lengthCells * style.scale + static_cast<int>(random.next() % 3));
  }
}

// The mask averaged over a 5 x 5 box: a smooth height field whose slope gives edge normals.
std::vector<double> blurred(const Mask& mask) {
  std::vector<double> out(static_cast<size_t>(mask.width) * mask.height, 0.0);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      int inked = 0;
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) inked += mask.at(x + dx, y + dy) ? 1 : 0;
      }
      // The divisor stays 25 at the border too, where the missing cells count as paper. Beside a
      // long straight edge the outermost ink pixel gets 15 / 25 = 0.6 and the paper next to it
      // 0.4.
      out[static_cast<size_t>(y) * mask.width + x] = inked / 25.0;
    }
  }
  return out;
}

// 1 for an ink pixel beside paper, 2 for one a pixel further in, 3 for the inside.
int edgeDistance(const Mask& mask, int x, int y) {
  // Only the four direct neighbours count here; paper touching at a corner alone falls through to
  // the diamond test and gives 2.
  if (!mask.at(x - 1, y) || !mask.at(x + 1, y) || !mask.at(x, y - 1) || !mask.at(x, y + 1))
    return 1;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      if (std::abs(dx) + std::abs(dy) <= 2 && !mask.at(x + dx, y + dy)) return 2;
    }
  }
  return 3;
}

}  // namespace

int titleWidthPx(std::string_view word, int scale) {
  int cells = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    // Gaps go between letters only. KOPFLOS has 82 cells of glyphs and 6 gaps of 2, so 94 cells,
    // or 282 pixels at scale 3.
    cells += glyphColumns(titleGlyphFor(word[i]));
    if (i + 1 < word.size()) cells += letterGapCells;
  }
  return cells * scale;
}

void drawTitleWord(RgbCanvas& canvas, int x, int y, std::string_view word, const TitleStyle& style,
                   uint32_t dripSeed) {
  const int scale = style.scale;
  // This leaves room on every side for the one-pixel outline and for the shadow, which reaches one
  // pixel further than its offset.
  const int marginPx = 4 + style.shadowOffsetPx;
  const int glyphHeightPx = titleGlyphRows * scale;
  // The extra rows below the glyphs hold the longest drip, the few pixels added to it and the drop
  // at its end.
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
          for (int dx = 0; dx < scale; ++dx)
            mask.set(penPx + column * scale + dx, marginPx + row * scale + dy);
        }
      }
    }
    addDrips(mask, glyph, penPx, marginPx, style, random);
    penPx += (glyphColumns(glyph) + letterGapCells) * scale;
  }

  // Mask pixel (marginPx, marginPx) lands on canvas (x, y), so outline and shadow spill outside
  // the position the caller gave.
  const int originX = x - marginPx;
  const int originY = y - marginPx;
  const int offset = style.shadowOffsetPx;
  const std::vector<double> smooth = blurred(mask);
  auto smoothAt = [&](int mx, int my) {
    // Clamping lets the slope be taken at the mask's border without reading outside the vector.
    mx = std::clamp(mx, 0, mask.width - 1);
    my = std::clamp(my, 0, mask.height - 1);
    return smooth[static_cast<size_t>(my) * mask.width + mx];
  };
  for (int my = 0; my < mask.height; ++my) {
    for (int mx = 0; mx < mask.width; ++mx) {
      const int cx = originX + mx;
      const int cy = originY + my;
      // The first match wins: ink, then outline, then shadow. That keeps the shadow of one letter
      // from darkening its neighbour.
      if (mask.at(mx, my)) {
        // Drips lie below the glyph height, so the clamp gives them the plain bottom colour.
        const double depth =
            std::clamp(static_cast<double>(my - marginPx) / glyphHeightPx, 0.0, 1.0);
        Rgb fill = mix(style.top, style.bottom, depth);
        const int edge = edgeDistance(mask, mx, my);
        if (edge <= 2) {
          // The outward normal of the smoothed outline decides how much light an edge catches,
          // so diagonals get an even rim instead of a staircase of light and dark.
          const double inwardX = smoothAt(mx + 1, my) - smoothAt(mx - 1, my);
          const double inwardY = smoothAt(mx, my + 1) - smoothAt(mx, my - 1);
          const double length = std::hypot(inwardX, inwardY);
          // The height field rises towards the ink, so an upper-left edge has a positive slope
          // both ways and faces the light. Rounding leaves steps of a half: a top edge scores 0.8
          // and becomes 1, a left edge scores 0.6 and becomes 0.5, and right and bottom edges get
          // the same values negated.
          const double facing =
              length > 1e-6 ? std::round(2.0 * (0.6 * inwardX + 0.8 * inwardY) / length) / 2.0
                            : 0.0;
          // The second pixel in gets a weaker tint, which makes the bevel fade into the fill.
          const double strength = edge == 1 ? 1.0 : 0.4;
          fill = facing > 0 ? mix(fill, style.highlight, 0.75 * facing * strength)
                            : mix(fill, style.shade, -0.9 * facing * strength);
        }
        canvas.set(cx, cy, fill);
      } else if (mask.nearInk(mx, my)) {
        canvas.set(cx, cy, style.outline);
      } else if (mask.nearInk(mx - offset, my - offset)) {
        // Looking up and to the left by the offset throws the shadow down and to the right.
        // Testing with nearInk gives it the shape of the outlined letter, and blending lets the
        // background show through.
        canvas.blend(cx, cy, Rgb{}, style.shadowAlpha);
      }
    }
  }
}

}  // namespace assetgen
