// The title picture: KOPFLOS in blood-red letters over the night street below the roof.
#include <cmath>

#include "tools/make-assets/night_sky.h"
#include "tools/make-assets/pictures.h"
#include "tools/make-assets/pixel_font.h"
#include "tools/make-assets/street.h"
#include "tools/make-assets/title_lettering.h"
#include "tools/make-assets/townscape.h"

namespace assetgen {

// Composes the title screen in full colour and reduces it to an indexed palette as the very last
// step. Painting runs from back to front, from sky, stars and moon through skyline, houses and
// street figures to the roof edge and lettering, so the order of the calls decides what covers
// what. The text colours pinned to entries 15 and 16 are handed to that reduction.
const std::vector<PinnedColour>& lightTextColours() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const std::vector<PinnedColour> colours = {{15, rgb255(255, 255, 255)},
                                                    {16, rgb255(204, 204, 214)}};
  return colours;
}

IndexedPicture makeTitlePicture() {
  RgbCanvas canvas(pictureWidthPx, pictureHeightPx);
  paintSkyGradient(canvas, {{0, rgb255(2, 3, 12)},
                            {56, rgb255(10, 12, 38)},
                            {104, rgb255(32, 24, 62)},
                            {134, rgb255(74, 40, 62)}});

  const int titleTop = 10;
  const int creditTop = 80;
  const std::string_view credit = "ein Spiel von Kollerbruch";
  // Half the text's width plus 4 pixels of clearance on each side.
  const int creditHalfWidth = textWidthPx(credit, 1) / 2 + 4;
  const double moonX = 258;
  const double moonY = 98;
  // The test is true in a box around the credit, rows 77 to 92, and in an ellipse around the moon
  // with half-axes of 56 and 46 pixels.
  paintStars(canvas, 0x4B4F5046u, 70, 112, [&](int x, int y) {
    const bool nearCredit = std::abs(x - pictureWidthPx / 2) < creditHalfWidth &&
                            y > creditTop - 4 && y < creditTop + 13;
    const double dx = (x - moonX) / 56.0;
    const double dy = (y - moonY) / 46.0;
    return nearCredit || dx * dx + dy * dy < 1.0;
  });
  paintMoon(canvas, moonX, moonY, 21);

  paintFarSkyline(canvas, 150, {rgb255(14, 12, 28), 23, true}, 0x5354414Du);
  // Houses, pavement, lamps and figures all hang on this row, so moving it shifts them together.
  const int groundY = 158;
  paintStreetHouses(canvas, groundY, 0x48415553u);
  paintStreet(canvas, groundY, groundY + 7);
  paintStreetLamp(canvas, 74, groundY + 2);
  paintStreetLamp(canvas, 226, groundY + 2);
  paintPasserBy(canvas, 104, groundY + 3);
  paintSheep(canvas, 206, groundY + 4);
  paintRoofEdge(canvas, 184, 0x524F4F46u);

  const TitleStyle style;
  // Measured with the same scale that draws the word; a different one would put it off centre.
  const int titleLeft = (pictureWidthPx - titleWidthPx("KOPFLOS", style.scale)) / 2;
  drawTitleWord(canvas, titleLeft, titleTop, "KOPFLOS", style, 0x4B4F5046u);
  drawCentredText(canvas, pictureWidthPx / 2, creditTop, credit, 1, rgb255(232, 224, 198),
                  rgb255(0, 0, 0), 1);
  return reduceToPalette(canvas, lightTextColours());
}

}  // namespace assetgen
