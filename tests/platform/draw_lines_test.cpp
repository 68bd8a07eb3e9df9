// Lines, boxes and filled boxes: ends and corners included, clipped to the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <set>
#include <utility>

#include "fake_host.h"
#include "platform/screen.h"

namespace {

using Pixel = std::pair<int, int>;

// A set holds each pixel once and in order of x, then y, so its size counts distinct pixels and
// two drawings compare without regard to the order of drawing.
std::set<Pixel> pixelsOfColour(const machine::Vga& vga, uint8_t colour) {
  std::set<Pixel> found;
  for (int y = 0; y < vga.height(); ++y) {
    for (int x = 0; x < vga.width(); ++x) {
      if (vga.pixel(x, y) == colour) found.insert({x, y});
    }
  }
  return found;
}

struct LineCase {
  double x1, y1, x2, y2;
};

TEST(DrawLine, IncludesBothEndsStepsOnePixelAndIgnoresTheOrder) {
  AttachedMachine m;
  setScreenMode(12);
  // The last case has fractional ends. Halves round to the even neighbour, so it runs from (10,
  // 20) to (30, 22).
  const LineCase cases[] = {{10, 10, 10, 10},        {10, 10, 30, 10}, {10, 10, 10, 40},
                            {10, 10, 30, 17},        {30, 10, 11, 42}, {5, 5, 25, 25},
                            {10.4, 20.5, 30.5, 21.5}};
  for (const LineCase& c : cases) {
    // Without clearing, pixels of the line before would be counted with this one.
    clearScreen();
    drawLine(c.x1, c.y1, c.x2, c.y2, 4);
    const std::set<Pixel> forward = pixelsOfColour(m.machine.vga(), 4);
    clearScreen();
    drawLine(c.x2, c.y2, c.x1, c.y1, 4);
    EXPECT_EQ(pixelsOfColour(m.machine.vga(), 4), forward) << c.x1 << "," << c.y1;

    const int x1 = static_cast<int>(std::nearbyint(c.x1)),
              y1 = static_cast<int>(std::nearbyint(c.y1));
    const int x2 = static_cast<int>(std::nearbyint(c.x2)),
              y2 = static_cast<int>(std::nearbyint(c.y2));
    EXPECT_TRUE(forward.count({x1, y1}) && forward.count({x2, y2})) << c.x1 << "," << c.y1;
    // One pixel per step along the longer axis, each touching the one before.
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    // From (30, 10) to (11, 42) the distances are 19 and 32, so y leads and 33 pixels are due. A
    // line that is a single point has 0 steps and one pixel.
    const size_t steps = static_cast<size_t>(std::max(std::abs(x2 - x1), std::abs(y2 - y1)));
    EXPECT_EQ(forward.size(), steps + 1) << c.x1 << "," << c.y1;
    std::set<Pixel> byMainAxis;
    // Steep lines have x and y swapped, so that the set is sorted by the longer axis and
    // neighbours in it are neighbours along the line.
    for (const Pixel& p : forward) byMainAxis.insert(xMajor ? p : Pixel{p.second, p.first});
    for (auto at = byMainAxis.begin(); at != byMainAxis.end() && std::next(at) != byMainAxis.end();
         ++at) {
      EXPECT_EQ(std::next(at)->first - at->first, 1);
      EXPECT_LE(std::abs(std::next(at)->second - at->second), 1);
    }
  }
}

TEST(DrawLine, ClipsOffScreenParts) {
  AttachedMachine m;
  setScreenMode(13);
  const machine::Vga& vga = m.machine.vga();

  drawLine(-1e30, 100, 1e30, 100, 5);  // huge ends are clipped, not walked
  EXPECT_EQ(pixelsOfColour(vga, 5).size(), 320u);
  EXPECT_EQ(vga.pixel(0, 100), 5);
  EXPECT_EQ(vga.pixel(319, 100), 5);

  // The cut must keep the slope: what remains is exactly (0, 0) to (10, 10).
  drawLine(-10, -10, 10, 10, 6);
  std::set<Pixel> diagonal;
  for (int i = 0; i <= 10; ++i) diagonal.insert({i, i});
  EXPECT_EQ(pixelsOfColour(vga, 6), diagonal);

  drawLine(-50, -5, 400, -1, 7);  // wholly above the screen
  drawLine(330, 0, 500, 199, 7);  // wholly right of it
  EXPECT_TRUE(pixelsOfColour(vga, 7).empty());

  // Over 200 rows x stays between 100 and 101, so the count shows that no row is skipped or drawn
  // twice.
  drawLine(100, -1e9, 101, 1e9, 8);  // steep: one pixel in every row
  EXPECT_EQ(pixelsOfColour(vga, 8).size(), 200u);
}

TEST(DrawBox, OutlineAndFillIncludeTheCornersInAnyOrder) {
  AttachedMachine m;
  setScreenMode(12);
  const machine::Vga& vga = m.machine.vga();
  drawBox(20, 15, 10, 5, 3);
  // The box spans 11 by 11 pixels: two full rows of 11, and two sides of 9 without the corners.
  EXPECT_EQ(pixelsOfColour(vga, 3).size(), 2u * 11 + 2u * 9);
  EXPECT_EQ(vga.pixel(10, 5), 3);
  EXPECT_EQ(vga.pixel(20, 15), 3);
  EXPECT_EQ(vga.pixel(15, 10), 0);

  fillBox(30, 5, 20, 15, 9);
  EXPECT_EQ(pixelsOfColour(vga, 9).size(), 11u * 11);

  fillBox(-100, 470, 5, 1e9, 2);  // clipped to the bottom-left corner
  // Columns 0 to 5 and rows 470 to 479 remain.
  EXPECT_EQ(pixelsOfColour(vga, 2).size(), 6u * 10);
  // An edge beyond the screen is left out, not moved to the border; clamping the corners would
  // draw a frame here.
  drawBox(-5, -5, 700, 500, 1);  // the whole outline lies off the screen
  EXPECT_TRUE(pixelsOfColour(vga, 1).empty());
}

}  // namespace
