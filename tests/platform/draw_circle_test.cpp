// Circles and ellipses: their half-axes, arcs, and outlines closed enough to hold a fill.
#include <gtest/gtest.h>

#include <numbers>
#include <optional>

#include "fake_host.h"
#include "platform/screen.h"

namespace {

// The smallest rectangle holding every pixel of one colour.
struct Bounds {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Bounds boundsOf(const machine::Vga& vga, uint8_t colour) {
  Bounds b;
  for (int y = 0; y < vga.height(); ++y) {
    for (int x = 0; x < vga.width(); ++x) {
      if (vga.pixel(x, y) != colour) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

// Draws the outline, fills from the centre in the outline's colour and reports whether the fill
// stayed inside the outline's bounding box.
::testing::AssertionResult fillStaysInside(int mode, double radius, std::optional<double> aspect) {
  setScreenMode(mode);
  clearScreen();
  constexpr int centreX = 160, centreY = 100;
  const machine::Vga& vga = theMachine().vga();
  drawCircle(centreX, centreY, radius, 4, aspect);
  const Bounds outline = boundsOf(vga, 4);
  floodFill(centreX, centreY, 4);
  const Bounds filled = boundsOf(vga, 4);
  if (filled.left < outline.left || filled.right > outline.right || filled.top < outline.top ||
      filled.bottom > outline.bottom) {
    return ::testing::AssertionFailure() << "fill leaked: radius " << radius << " aspect "
                                         << aspect.value_or(0) << " mode " << mode;
  }
  if (vga.pixel(centreX, centreY) != 4) return ::testing::AssertionFailure() << "centre unfilled";
  return ::testing::AssertionSuccess();
}

struct CircleCase {
  double radius;
  std::optional<double> aspect;
};

TEST(DrawCircle, FillFromTheCentreNeverLeaksOutOfTheCirclesTheGameDraws) {
  AttachedMachine m;
  const CircleCase cases[] = {{1, {}},    {2, {}}, {7, 1.7857143}, {8, {}}, {10, {}}, {8, 0.56},
                              {12, 0.44}, {15, 2}, {1, 1},         {2, 1},  {3, 1},   {4, 1},
                              {5, 1},     {6, 1},  {7, 1},         {8, 1}};
  for (const int mode : {12, 13}) {
    for (const CircleCase& c : cases) EXPECT_TRUE(fillStaysInside(mode, c.radius, c.aspect));
  }
}

TEST(DrawCircle, FillNeverLeaksOverAWideRangeOfEllipses) {
  AttachedMachine m;
  for (const double aspect : {0.2, 0.33, 0.5, 0.75, 0.9, 1.0, 1.1, 1.5, 2.5, 4.0}) {
    for (double radius = 1; radius <= 40; radius += 1.5) {
      EXPECT_TRUE(fillStaysInside(13, radius, aspect));
    }
  }
}

struct HalfAxesCase {
  int mode;
  double radius;
  std::optional<double> aspect;
  int halfWidth, halfHeight;
};

TEST(DrawCircle, HalfAxesFollowTheAspect) {
  AttachedMachine m;
  const HalfAxesCase cases[] = {
      {12, 0, {}, 0, 0},           {12, 20, {}, 20, 20},  {13, 60, {}, 60, 50},  // 5/6 as 213/256
      {12, 15, 2.0, 8, 15},        {12, 40, 0.5, 40, 20}, {13, 40, 1.0, 40, 40},
      {12, 200, 0.5024, 200, 101},  // taken as 129/256: 100.8 rounds to 101, 100.48 would not
  };
  for (const HalfAxesCase& c : cases) {
    setScreenMode(c.mode);
    clearScreen();
    const int centreX = c.mode == 12 ? 320 : 160, centreY = c.mode == 12 ? 240 : 100;
    drawCircle(centreX, centreY, c.radius, 9, c.aspect);
    const Bounds b = boundsOf(m.machine.vga(), 9);
    EXPECT_EQ(b.left, centreX - c.halfWidth) << c.radius;
    EXPECT_EQ(b.right, centreX + c.halfWidth) << c.radius;
    EXPECT_EQ(b.top, centreY - c.halfHeight) << c.radius;
    EXPECT_EQ(b.bottom, centreY + c.halfHeight) << c.radius;
  }
}

TEST(DrawCircle, StartAngleDrawsTheArcToTheFullTurn) {
  AttachedMachine m;
  setScreenMode(12);
  const machine::Vga& vga = m.machine.vga();
  // From half a turn on: only the lower half as the eye sees it (y grows downwards).
  drawCircle(100, 100, 20, 5, 1.0, std::numbers::pi);
  const Bounds lower = boundsOf(vga, 5);
  EXPECT_EQ(lower.top, 100);
  EXPECT_EQ(lower.bottom, 120);
  EXPECT_EQ(lower.left, 80);
  EXPECT_EQ(lower.right, 120);
  // From three quarters on: the lower right quarter, without the point at angle 0 itself.
  clearScreen();
  drawCircle(100, 100, 20, 5, 1.0, 1.5 * std::numbers::pi);
  const Bounds quarter = boundsOf(vga, 5);
  EXPECT_EQ(quarter.left, 100);
  EXPECT_EQ(quarter.top, 101);
  EXPECT_EQ(quarter.right, 120);
  EXPECT_EQ(quarter.bottom, 120);
}

TEST(DrawCircle, ClipsHugeAndOffScreenCircles) {
  AttachedMachine m;
  setScreenMode(13);
  drawCircle(160, 100, 1e12, 3);  // wholly round the screen: nothing to see
  drawCircle(-500, -500, 100, 3);
  EXPECT_EQ(boundsOf(m.machine.vga(), 3).right, -1);
  drawCircle(0, 0, 1e7, 3, 1.0);  // only its far-off arc, nothing in the corner
  drawCircle(-10, 100, 20, 3, 1.0);
  const Bounds b = boundsOf(m.machine.vga(), 3);
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.right, 10);
}

}  // namespace
