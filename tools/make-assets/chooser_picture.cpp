// The chooser picture: three numbered plates, each marked by a crosshair, under the name.
#include <cmath>
#include <string_view>

#include "tools/make-assets/night_sky.h"
#include "tools/make-assets/pictures.h"
#include "tools/make-assets/pixel_font.h"
#include "tools/make-assets/title_lettering.h"
#include "tools/make-assets/townscape.h"

namespace assetgen {
namespace {

const Rgb textWhite = rgb255(255, 255, 255);
const Rgb textGrey = rgb255(204, 204, 214);

// A red crosshair ring around the key digit.
void paintCrosshairBadge(RgbCanvas& canvas, int centreX, int centreY, std::string_view digit) {
  const double radiusX = 13;
  // Dividing by the pixel aspect keeps the ring round on screen when pixels are not square; the
  // ring's thickness below is scaled the same way.
  const double radiusY = radiusX / pixelAspect;
  const Rgb red = rgb255(222, 38, 28);
  canvas.fillEllipse(centreX + 0.5, centreY + 0.5, radiusX - 2, radiusY - 2, rgb255(40, 4, 8));
  canvas.fillShape(
      centreX - 16, centreY - 14, centreX + 16, centreY + 14,
      [&](double x, double y) {
        // Offsets are measured from the middle of the centre pixel, as for the dark disc, so ring
        // and disc stay concentric.
        const double dx = x - (centreX + 0.5);
        const double dy = y - (centreY + 0.5);
        // A point is in the ring when it lies within the outer ellipse but outside the inner one.
        // With dx 12 and dy 0, outer is 144/169 and inner 144/121, so it is painted; with dx 10,
        // inner is 100/121 and the disc stays visible.
        const double outer = (dx * dx) / (radiusX * radiusX) + (dy * dy) / (radiusY * radiusY);
        const double innerX = radiusX - 2;
        const double innerY = radiusY - 2 / pixelAspect;
        const double inner = (dx * dx) / (innerX * innerX) + (dy * dy) / (innerY * innerY);
        return outer <= 1.0 && inner > 1.0;
      },
      red);
  // Ticks on the ring at the four compass points, pointing inwards and out.
  canvas.fillRect(centreX - 16, centreY, 6, 1, red);
  canvas.fillRect(centreX + 11, centreY, 6, 1, red);
  canvas.fillRect(centreX, centreY - 14, 1, 5, red);
  canvas.fillRect(centreX, centreY + 10, 1, 5, red);
  const int digitWidth = textWidthPx(digit, 2);
  drawShadowedText(canvas, centreX + 1 - digitWidth / 2, centreY - 6, digit, 2, textWhite,
                   rgb255(0, 0, 0), 1);
}

// Paints the panel first, then its edges, badge and label, since each covers what lies below it.
// The badge's ticks span the rows from top to top + 28, so they just fit the 30-row plate; a
// larger badge needs a taller one.
void paintChoicePlate(RgbCanvas& canvas, int top, std::string_view digit, std::string_view label) {
  constexpr int left = 20;
  constexpr int right = 300;
  constexpr int heightPx = 30;
  for (int y = top; y < top + heightPx; ++y) {
    // The cast prevents an integer division, which would give 0 in every row and lose the
    // gradient.
    const double depth = static_cast<double>(y - top) / heightPx;
    for (int x = left; x < right; ++x) {
      canvas.blend(x, y, mix(rgb255(46, 12, 18), rgb255(12, 4, 10), depth), 0.8);
    }
  }
  canvas.fillRect(left, top, right - left, 1, rgb255(150, 52, 44));
  canvas.fillRect(left, top + heightPx - 1, right - left, 1, rgb255(40, 8, 12));
  canvas.fillRect(left, top, 1, heightPx, rgb255(110, 34, 32));
  canvas.fillRect(right - 1, top, 1, heightPx, rgb255(40, 8, 12));
  paintCrosshairBadge(canvas, left + 24, top + heightPx / 2 - 1, digit);
  drawShadowedText(canvas, left + 50, top + 8, label, 2, textWhite, rgb255(10, 0, 0), 2);
}

}  // namespace

IndexedPicture makeChooserPicture() {
  RgbCanvas canvas(pictureWidthPx, pictureHeightPx);
  paintSkyGradient(canvas, {{0, rgb255(2, 2, 10)},
                            {90, rgb255(12, 10, 34)},
                            {170, rgb255(44, 22, 46)},
                            {200, rgb255(60, 28, 44)}});
  // The test is true in an ellipse about (282, 26), the centre also given to paintMoon, so the two
  // must move together.
  paintStars(canvas, 0x43484F4Fu, 60, 170, [](int x, int y) {
    const double dx = (x - 282) / 34.0;
    const double dy = (y - 26) / 28.0;
    return dx * dx + dy * dy < 1.0;
  });
  paintMoon(canvas, 282, 26, 12);
  paintFarSkyline(canvas, 200, {rgb255(4, 3, 10), 0, false}, 0x534B594Cu);

  TitleStyle style;
  style.scale = 2;
  style.shadowOffsetPx = 2;
  style.longestDripCells = 4;
  // The scale given to titleWidthPx must equal style.scale, or the word is off centre.
  drawTitleWord(canvas, (pictureWidthPx - titleWidthPx("KOPFLOS", 2)) / 2, 6, "KOPFLOS", style,
                0x4D454E55u);
  drawCentredText(canvas, pictureWidthPx / 2, 50, "Was darf's sein?", 1, textGrey, rgb255(0, 0, 0),
                  1);

  // Tops are 36 rows apart and plates 30 high, leaving gaps of 6 rows; the last plate ends above
  // row 166.
  paintChoicePlate(canvas, 64, "1", "Spiel starten");
  paintChoicePlate(canvas, 100, "2", "Story und Bedienung");
  paintChoicePlate(canvas, 136, "3", "Credits");
  const std::string_view maker = "Kollerbruch";
  drawShadowedText(canvas, pictureWidthPx - 6 - textWidthPx(maker, 1), 188, maker, 1,
                   rgb255(150, 140, 150), rgb255(0, 0, 0), 1);
  // The reduction comes last because the blended plates mix new colours into the canvas.
  return reduceToPalette(canvas, lightTextColours());
}

}  // namespace assetgen
