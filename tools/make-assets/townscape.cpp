// Far skyline and the houses across the street.
#include "tools/make-assets/townscape.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/make-assets/prng.h"

namespace assetgen {
namespace {

// Paints two layers of a night town: flat distant silhouettes, and nearer houses with roofs, doors
// and windows. Both painters start a little left of the canvas and step right by each building's
// width, so the row has no gaps and runs past both edges. Each seeds its own Prng and passes it
// down, and sizes, roofs and windows all draw from it in turn. Adding, dropping or reordering a
// draw therefore changes everything painted after it. Later shapes cover earlier ones, so the
// order of calls matters as well.
int randomBetween(Prng& random, int low, int high) {
  // Both ends are included: for 14 and 34 the remainder is 0 to 20, giving 14 to 34. `high` must
  // not be below `low`; at low - 1 the divisor would be zero.
  return low + static_cast<int>(random.next() % static_cast<uint32_t>(high - low + 1));
}

void paintLitWindow(RgbCanvas& canvas, int x, int y, int w, int h, bool withFigure) {
  // The glow comes before the pane, which then covers its middle and leaves only the spill on the
  // wall around it.
  canvas.addGlow(x + w / 2.0, y + h / 2.0, w * 1.6, h * 1.2, rgb255(40, 26, 8));
  canvas.fillVerticalGradient(x, y, w, h, rgb255(255, 216, 122), rgb255(226, 140, 52));
  if (withFigure) {
    // Someone at the window, watching the street: head and shoulders against the lamp.
    const Rgb figure = rgb255(52, 28, 18);
    canvas.fillRect(x + w / 2 - 1, y + 2, 2, 2, figure);
    // In a window 6 wide the shoulders fill columns 1 to 4, leaving one lit column on either side;
    // h - 4 rows bring them down to the sill.
    canvas.fillRect(x + w / 2 - 2, y + 4, 4, h - 4, figure);
  }
  // The bars are drawn last so that they cross in front of the figure.
  const Rgb frame = rgb255(70, 44, 30);
  canvas.fillRect(x + w / 2, y, 1, h, frame);
  canvas.fillRect(x, y + h / 3, w, 1, frame);
}

void paintDarkWindow(RgbCanvas& canvas, int x, int y, int w, int h) {
  canvas.fillRect(x, y, w, h, rgb255(18, 20, 34));
  // The moon shows in the upper pane.
  canvas.fillRect(x, y, w, 1, rgb255(52, 58, 84));
  canvas.fillRect(x, y + 1, 1, 2, rgb255(40, 44, 66));
}

// Pixel geometry of one house. Rows count downwards, so the façade runs from `eavesPx` to the
// ground and the roof rises to smaller rows. A `roofRisePx` of 0 means a flat roof.
struct House {
  int left = 0;
  int width = 0;
  int eavesPx = 0;
  int roofRisePx = 0;
  Rgb facade;
};

void paintRoof(RgbCanvas& canvas, const House& house, Prng& random) {
  const Rgb roof = rgb255(30, 26, 40);
  const Rgb moonlitEdge = rgb255(78, 78, 104);
  const int right = house.left + house.width;
  if (house.roofRisePx > 0) {
    const double ridge = house.left + house.width / 2.0;
    canvas.fillPolygon({{house.left - 2.0, house.eavesPx + 1.0},
                        {ridge, static_cast<double>(house.eavesPx - house.roofRisePx)},
                        {right + 2.0, house.eavesPx + 1.0}},
                       roof);
    // The slope facing the moon catches its light along the edge.
    // Each column of the edge reaches down to where the next one starts, so the line is unbroken.
    const double slope = static_cast<double>(house.roofRisePx) / (house.width / 2.0 + 2.0);
    // Row of the gable's edge at the middle of column x. With eaves at 100, a rise of 12 and a
    // width of 44 from column 0, the slope is 12 / 24 = 0.5, so column 21 gives 88 and column -2
    // gives 100.
    auto edgeRow = [&](int x) {
      return static_cast<int>(house.eavesPx - house.roofRisePx + std::abs(x + 0.5 - ridge) * slope +
                              0.5);
    };
    for (int x = house.left - 2; x <= right + 2; ++x) {
      const int row = edgeRow(x);
      // The neighbour is the column one step nearer the ridge, so its row is the same or higher
      // up.
      const int neighbour = x + 0.5 < ridge ? edgeRow(x + 1) : edgeRow(x - 1);
      // With rows 94 and 92 this fills 93 and 94. The minimum still yields one pixel where both
      // columns share a row.
      for (int y = std::min(row, neighbour + 1); y <= row; ++y) canvas.set(x, y, moonlitEdge);
    }
  } else {
    // The slab overhangs the walls by one pixel on each side and covers the façade's top row.
    canvas.fillRect(house.left - 1, house.eavesPx - 3, house.width + 2, 4, roof);
    canvas.fillRect(house.left - 1, house.eavesPx - 3, house.width + 2, 1, moonlitEdge);
  }
  if (random.next() % 3 != 0) {
    // Keeps the chimney off both ends of the roof: 6 to 32 for a house 44 wide. The range needs a
    // width of at least 18.
    const int chimneyX = house.left + randomBetween(random, 6, house.width - 12);
    const int roofTop = house.eavesPx - house.roofRisePx / 2 - 4;
    canvas.fillRect(chimneyX, roofTop - 8, 5, 12, rgb255(44, 34, 42));
    canvas.fillRect(chimneyX - 1, roofTop - 9, 7, 2, rgb255(70, 62, 78));
  }
}

// Works from back to front: façade, roof over its top, dividing edge, then openings. `groundPx` is
// the first row below the house.
void paintHouse(RgbCanvas& canvas, const House& house, int groundPx, Prng& random) {
  // Lamp light from the street brightens the façade towards the bottom.
  canvas.fillVerticalGradient(house.left, house.eavesPx, house.width, groundPx - house.eavesPx,
                              scaled(house.facade, 0.62), house.facade);
  paintRoof(canvas, house, random);
  // A lighter edge where one house meets the next.
  canvas.fillRect(house.left, house.eavesPx, 1, groundPx - house.eavesPx,
                  scaled(house.facade, 1.25));

  constexpr int windowW = 6;
  constexpr int windowH = 9;
  constexpr int floorPx = 16;
  // Windows repeat every 13 pixels, 6 of glass and 7 of wall, so a width of 44 gives 2 columns and
  // 62 gives 4.
  const int columns = std::max(1, (house.width - 6) / 13);
  // The last column has no gap after it, hence the 7 taken off: two columns span 19 pixels and
  // start 12 in from the left of a 44 wide house.
  const int firstX = house.left + (house.width - (columns * 13 - 7)) / 2;
  const int doorColumn = randomBetween(random, 0, columns - 1);
  for (int top = house.eavesPx + 5; top + windowH + 2 < groundPx; top += floorPx) {
    // The ground floor is the one below which no further row fits. With eaves at 160 and ground at
    // 200, rows start at 165 and 181, and the second is the ground floor.
    const bool groundFloor = top + floorPx + windowH + 2 >= groundPx;
    for (int column = 0; column < columns; ++column) {
      const int x = firstX + column * 13;
      // The door takes the place of a window and uses no random draw.
      if (groundFloor && column == doorColumn) {
        canvas.fillRect(x - 1, groundPx - 14, 8, 14, rgb255(34, 24, 24));
        canvas.fillRect(x - 1, groundPx - 14, 8, 1, scaled(house.facade, 1.3));
        continue;
      }
      // One roll settles both questions: 24 in 100 windows are lit, and the lowest 4 of those
      // rolls also show a figure.
      const uint32_t roll = random.next() % 100;
      if (roll < 24) {
        paintLitWindow(canvas, x, top, windowW, windowH, roll < 4);
      } else {
        paintDarkWindow(canvas, x, top, windowW, windowH);
      }
      canvas.fillRect(x - 1, top + windowH, windowW + 2, 1, scaled(house.facade, 1.35));
    }
  }
}

}  // namespace

void paintFarSkyline(RgbCanvas& canvas, int bottomPx, const SkylineStyle& style, uint32_t seed) {
  Prng random(seed);
  const Rgb silhouette = style.silhouette;
  const int litWindowOneIn = style.litWindowOneIn;
  int x = -6;
  while (x < canvas.width()) {
    const int width = randomBetween(random, 14, 34);
    const int top = bottomPx - randomBetween(random, 38, 58);
    if (random.next() % 2 == 0) {
      canvas.fillPolygon({{x - 0.0, top + 0.0},
                          {x + width / 2.0, top - width * 0.35},
                          {x + width + 0.0, top + 0.0},
                          {x + width + 0.0, bottomPx + 0.0},
                          {x + 0.0, bottomPx + 0.0}},
                         silhouette);
    } else {
      canvas.fillRect(x, top, width, bottomPx - top, silhouette);
    }
    for (int wy = top + 4; wy < bottomPx - 4; wy += 6) {
      for (int wx = x + 3; wx < x + width - 3; wx += 5) {
        // Drawn even when no window may be lit, so a seed gives the same roofs whatever
        // `litWindowOneIn` is.
        const uint32_t roll = random.next();
        // The test for more than zero must come first, as it guards the remainder against division
        // by zero.
        if (litWindowOneIn > 0 && roll % static_cast<uint32_t>(litWindowOneIn) == 0) {
          canvas.fillRect(wx, wy, 2, 2, rgb255(120, 92, 44));
        }
      }
    }
    x += width;
  }
  // The landmarks use no random draws and stand at fixed columns, whatever the canvas width.
  if (!style.landmarks) return;
  // A church spire on the left and a factory chimney on the right break the line of roofs.
  const int spireX = 42;
  canvas.fillRect(spireX, bottomPx - 72, 14, 72, silhouette);
  canvas.fillPolygon({{spireX - 1.0, bottomPx - 72.0},
                      {spireX + 7.0, bottomPx - 104.0},
                      {spireX + 15.0, bottomPx - 72.0}},
                     silhouette);
  // Upright and arm of the cross, both centred on the spire's tip at column 49.
  canvas.fillRect(spireX + 6, bottomPx - 110, 2, 7, silhouette);
  canvas.fillRect(spireX + 4, bottomPx - 108, 6, 1, silhouette);
  if (litWindowOneIn > 0) canvas.fillRect(spireX + 5, bottomPx - 64, 4, 5, rgb255(120, 92, 44));
  canvas.fillPolygon({{300.0, bottomPx + 0.0},
                      {302.0, bottomPx - 84.0},
                      {308.0, bottomPx - 84.0},
                      {310.0, bottomPx + 0.0}},
                     silhouette);
}

void paintStreetHouses(RgbCanvas& canvas, int groundPx, uint32_t seed) {
  Prng random(seed);
  static constexpr std::array<Rgb, 5> facades = {Rgb{0.24, 0.20, 0.26}, Rgb{0.27, 0.22, 0.20},
                                                 Rgb{0.18, 0.21, 0.28}, Rgb{0.26, 0.24, 0.22},
                                                 Rgb{0.22, 0.18, 0.22}};
  int x = -8;
  // Not a valid index, so the first house keeps the façade it draws.
  uint32_t lastFacade = 99;
  while (x < canvas.width()) {
    House house;
    house.left = x;
    house.width = randomBetween(random, 44, 62);
    house.eavesPx = groundPx - randomBetween(random, 30, 44);
    // One house in three is flat; only a gabled one uses a second draw for its rise.
    house.roofRisePx = random.next() % 3 == 0 ? 0 : randomBetween(random, 10, 17);
    uint32_t facade = random.next() % facades.size();
    // Moves on to the next colour, wrapping from 4 to 0, so that neighbours never match.
    if (facade == lastFacade) facade = (facade + 1) % facades.size();
    lastFacade = facade;
    house.facade = facades[facade];
    // Going left to right, each façade covers the roof overhang of the house before it.
    paintHouse(canvas, house, groundPx, random);
    x += house.width;
  }
}

}  // namespace assetgen
