// Street, lamps, figures and the roof parapet in the foreground.
#include "tools/make-assets/street.h"

#include <algorithm>

#include "tools/make-assets/prng.h"

namespace assetgen {

// Paints the foreground scenery straight onto the canvas with fixed colours and sizes, placed by
// the rows and columns the caller gives. Figures and lamps stand on `groundPx`, their lowest solid
// row being the one above it. Plain fills cover what was there while lamp glows add to it, so the
// street has to be painted before the things standing on it. The roof edge covers everything from
// its top row down.
void paintStreet(RgbCanvas& canvas, int pavementTopPx, int kerbTopPx) {
  const int width = canvas.width();
  canvas.fillVerticalGradient(0, pavementTopPx, width, kerbTopPx - pavementTopPx,
                              rgb255(50, 48, 58), rgb255(62, 60, 70));
  for (int x = 5; x < width; x += 12) {
    canvas.fillRect(x, pavementTopPx, 1, kerbTopPx - pavementTopPx, rgb255(42, 40, 50));
  }
  canvas.fillRect(0, kerbTopPx, width, 1, rgb255(104, 102, 114));
  canvas.fillRect(0, kerbTopPx + 1, width, 1, rgb255(70, 68, 80));
  canvas.fillRect(0, kerbTopPx + 2, width, 1, rgb255(14, 14, 18));
  // The three kerb rows above (light edge, face, dark gutter) end here; changing their number
  // means changing this offset.
  const int roadTop = kerbTopPx + 3;
  canvas.fillVerticalGradient(0, roadTop, width, canvas.height() - roadTop, rgb255(22, 22, 28),
                              rgb255(34, 33, 40));
  // The line sits slightly above the middle of the road: with a height of 200 and the kerb at 150,
  // the road starts at 153 and the line at 153 + 23 - 4 = 172.
  const int laneY = roadTop + (canvas.height() - roadTop) / 2 - 4;
  for (int x = 4; x < width; x += 32) canvas.fillRect(x, laneY, 16, 2, rgb255(118, 116, 100));
}

void paintStreetLamp(RgbCanvas& canvas, int x, int groundPx) {
  const Rgb sodium = rgb255(255, 196, 96);
  // The light falls on the pavement and road below and on the house fronts behind.
  canvas.addGlow(x, groundPx + 6, 54, 16, rgb255(70, 56, 26));
  canvas.addGlow(x + 4, groundPx - 24, 40, 34, rgb255(36, 28, 12));
  const Rgb iron = rgb255(16, 16, 22);
  const int headY = groundPx - 40;
  canvas.fillRect(x - 1, headY + 2, 2, groundPx - headY - 2, iron);
  canvas.fillRect(x - 2, groundPx - 3, 4, 3, iron);
  canvas.fillRect(x - 1, headY, 8, 2, iron);
  canvas.fillRect(x + 3, headY + 2, 7, 2, iron);
  // The glow comes before the lamp's bright parts, so that these keep their exact colours instead
  // of being lightened further.
  canvas.addGlow(x + 6.5, headY + 5, 14, 11, rgb255(110, 86, 40));
  canvas.fillRect(x + 4, headY + 4, 5, 2, sodium);
  canvas.fillRect(x + 5, headY + 6, 3, 1, rgb255(255, 236, 180));
}

void paintPasserBy(RgbCanvas& canvas, int x, int groundPx) {
  const Rgb coat = rgb255(26, 24, 34);
  const Rgb skin = rgb255(170, 128, 100);
  canvas.fillRect(x - 1, groundPx - 5, 1, 5, coat);
  canvas.fillRect(x + 1, groundPx - 5, 1, 5, coat);
  // The coat widens downwards and ends at the row where the legs begin.
  canvas.fillPolygon({{x - 2.0, groundPx - 5.0},
                      {x - 1.5, groundPx - 13.0},
                      {x + 2.5, groundPx - 13.0},
                      {x + 3.0, groundPx - 5.0}},
                     coat);
  canvas.fillRect(x - 1, groundPx - 17, 3, 3, skin);
  canvas.fillRect(x - 2, groundPx - 18, 5, 1, coat);  // a hat brim
  canvas.fillRect(x - 1, groundPx - 20, 3, 2, coat);
}

void paintSheep(RgbCanvas& canvas, int x, int groundPx) {
  const Rgb wool = rgb255(214, 206, 184);
  const Rgb woolShade = rgb255(160, 152, 136);
  const Rgb face = rgb255(30, 28, 30);
  for (int leg : {x + 3, x + 6, x + 11, x + 14}) canvas.fillRect(leg, groundPx - 4, 1, 4, face);
  const double bodyY = groundPx - 8.5;
  // The shaded ellipses go first and lie 1.5 pixels lower than the light ones, so a darker belly
  // shows beneath the wool.
  for (double bx : {x + 4.0, x + 8.0, x + 12.0})
    canvas.fillEllipse(bx, bodyY + 1, 4, 3.6, woolShade);
  for (double bx : {x + 4.5, x + 8.5, x + 12.5})
    canvas.fillEllipse(bx, bodyY - 0.5, 3.6, 3.2, wool);
  canvas.fillEllipse(x + 0.5, bodyY - 2, 2.6, 2.1, face);
  canvas.fillRect(x + 1, static_cast<int>(bodyY) - 5, 2, 1, face);  // an ear
}

void paintRoofEdge(RgbCanvas& canvas, int topPx, uint32_t seed) {
  // The generator is made anew in each call, so the same seed and canvas size give the same
  // bricks.
  Prng random(seed);
  const int width = canvas.width();
  constexpr int copingRows = 5;
  canvas.fillVerticalGradient(0, topPx, width, copingRows, rgb255(84, 82, 98), rgb255(50, 48, 60));
  canvas.fillRect(0, topPx, width, 1, rgb255(122, 120, 138));
  canvas.fillRect(0, topPx + copingRows, width, 1, rgb255(14, 12, 16));
  for (int x = 37; x < width; x += 46)
    canvas.fillRect(x, topPx + 1, 1, copingRows - 1, rgb255(34, 32, 42));

  constexpr int brickW = 14;
  constexpr int brickH = 4;
  const Rgb mortar = rgb255(38, 32, 34);
  const int wallTop = topPx + copingRows + 1;
  // Mortar is laid over the whole wall first; each brick is then one pixel smaller than its cell,
  // which leaves the joints showing.
  canvas.fillRect(0, wallTop, width, canvas.height() - wallTop, mortar);
  for (int row = 0; wallTop + row * brickH < canvas.height(); ++row) {
    const int y = wallTop + row * brickH;
    // The wall falls into shadow under the coping.
    const double shadow = std::max(0.45, 1.0 - 0.09 * row);
    // Even rows start half a brick off the canvas, giving the staggered bond; the canvas clips the
    // part outside.
    for (int x = (row % 2 == 0) ? -7 : 0; x < width; x += brickW) {
      // Each brick takes one random number, for a tone of 0.85 to 1.15, so changing the brick size
      // or canvas width shifts the pattern.
      const double tone = 0.85 + 0.3 * random.unit();
      const Rgb brick = scaled(rgb255(100, 44, 34), tone * shadow);
      canvas.fillRect(x, y, brickW - 1, brickH - 1, brick);
      canvas.fillRect(x, y, brickW - 1, 1, scaled(brick, 1.15));
    }
  }
}

}  // namespace assetgen
