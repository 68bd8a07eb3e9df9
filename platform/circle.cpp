// Circles, ellipses and arcs of them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/screen_access.h"

namespace {

constexpr double fullTurnRadians = 2 * std::numbers::pi;
// The aspect is kept in 1/256 steps.
constexpr double aspectSteps = 256;
// Mode 13 pixels are 1.2 times as tall as wide: 4/3 of the screen's 320/200 makes a round circle.
constexpr double mode13DefaultAspect = 4.0 * (200.0 / 320.0) / 3.0;

double quantisedAspect(double aspect) {
  return std::nearbyint(aspect * aspectSteps) / aspectSteps;
}

// The outline of one ellipse with its centre, half-axes and the arc's start angle.
struct Outline {
  machine::Vga& vga;
  uint8_t colour = 0;
  int64_t centreX = 0;
  int64_t centreY = 0;
  double startRadians = 0;
  bool wholeOutline = true;

  // Plots the point `rightPx` right and `upPx` up of the centre when it lies on the arc.
  void plot(int64_t rightPx, int64_t upPx) const {
    if (!wholeOutline) {
      double angle = std::atan2(static_cast<double>(upPx), static_cast<double>(rightPx));
      if (angle < 0) angle += fullTurnRadians;
      if (angle < startRadians) return;
    }
    screen_access::plotClipped(vga, centreX + rightPx, centreY - upPx, colour);
  }

  // Plots the four mirror images of a point in the first quadrant.
  void plotMirrored(int64_t rightPx, int64_t upPx) const {
    plot(rightPx, upPx);
    plot(-rightPx, upPx);
    plot(rightPx, -upPx);
    plot(-rightPx, -upPx);
  }
};

// The other half-axis at distance `along` from the centre on an axis of half-length `half`.
int64_t crossOffset(int64_t along, double half, double crossHalf) {
  if (half <= 0) return static_cast<int64_t>(std::nearbyint(crossHalf));
  const double ratio = static_cast<double>(along) / half;
  return static_cast<int64_t>(
      std::nearbyint(crossHalf * std::sqrt(std::max(0.0, 1 - ratio * ratio))));
}

// The offsets d in 0..limit for which centre - d or centre + d lies in 0..extent-1 run from
// firstVisibleOffset to lastVisibleOffset: walking only these keeps a huge circle's sweep short.
int64_t firstVisibleOffset(int64_t centre, int64_t limit, int64_t extent) {
  if (centre >= 0 && centre < extent) return 0;
  const int64_t distance = centre < 0 ? -centre : centre - (extent - 1);
  return std::min(distance, limit + 1);
}

int64_t lastVisibleOffset(int64_t centre, int64_t limit, int64_t extent) {
  const int64_t farthest = std::max(centre, extent - 1 - centre);
  return std::min(limit, farthest);
}

}  // namespace

void drawCircle(double x, double y, double radius, int colour, std::optional<double> aspect,
                std::optional<double> startRadians) {
  noteProgramBusy();
  machine::Vga& vga = screen_access::drawableVga();
  const uint8_t checked = screen_access::checkedColour(vga, colour);
  const double defaultAspect =
      vga.mode() == machine::VideoMode::vga320x200 ? mode13DefaultAspect : 1.0;
  const double wantedAspect = aspect.value_or(defaultAspect);
  if (std::isnan(radius) || radius < 0 || std::isnan(wantedAspect) || wantedAspect <= 0) {
    illegalFunctionCall();
  }
  const double start = startRadians.value_or(0.0);
  if (std::isnan(start) || start < 0 || start > fullTurnRadians) illegalFunctionCall();

  const double steppedAspect = quantisedAspect(wantedAspect);
  const double clampedRadius = std::min(radius, screen_access::coordinateLimit);
  const double halfWidth = steppedAspect <= 1 ? clampedRadius : clampedRadius / steppedAspect;
  const double halfHeight = steppedAspect <= 1 ? clampedRadius * steppedAspect : clampedRadius;

  const Outline outline{vga,
                        checked,
                        screen_access::pixelCoordinate(x),
                        screen_access::pixelCoordinate(y),
                        start,
                        !startRadians.has_value() || start == 0};
  // One sweep across the columns and one down the rows: each covers the part of the outline where
  // it moves less than a pixel a step, so together they leave no gap.
  const auto columns = static_cast<int64_t>(std::nearbyint(halfWidth));
  const auto rows = static_cast<int64_t>(std::nearbyint(halfHeight));
  for (int64_t dx = firstVisibleOffset(outline.centreX, columns, vga.width());
       dx <= lastVisibleOffset(outline.centreX, columns, vga.width()); ++dx) {
    outline.plotMirrored(dx, crossOffset(dx, halfWidth, halfHeight));
  }
  for (int64_t dy = firstVisibleOffset(outline.centreY, rows, vga.height());
       dy <= lastVisibleOffset(outline.centreY, rows, vga.height()); ++dy) {
    outline.plotMirrored(crossOffset(dy, halfHeight, halfWidth), dy);
  }
}
