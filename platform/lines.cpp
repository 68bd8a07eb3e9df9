// Lines and rectangles, clipped to the screen.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/screen_access.h"

namespace {

using screen_access::pixelCoordinate;

// The minor coordinate of a line at main coordinate `t`: the one Bresenham's method picks,
// computed directly so that the walk can start where the line enters the screen.
int64_t minorAt(int64_t t, int64_t t1, int64_t m1, int64_t mainLength, int64_t minorLength) {
  if (mainLength == 0) return m1;
  // Rounds (t - t1) * minorLength / mainLength to the nearest integer, halves away from m1.
  const int64_t numerator = 2 * (t - t1) * minorLength;
  const int64_t denominator = 2 * mainLength;
  const int64_t offset = numerator >= 0 ? (numerator + mainLength) / denominator
                                        : -((-numerator + mainLength) / denominator);
  return m1 + offset;
}

// Walks the line along its main axis, only over the part of that axis the screen covers.
void drawClippedLine(machine::Vga& vga, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                     uint8_t colour) {
  // Upright lines (every pixel of a picture is one) are filled as a column.
  if (x1 == x2 && y1 != y2) {
    if (x1 < 0 || x1 >= vga.width()) return;
    const int64_t top = std::max<int64_t>(std::min(y1, y2), 0);
    const int64_t bottom = std::min<int64_t>(std::max(y1, y2), vga.height() - 1);
    if (top <= bottom) {
      vga.fillColumn(static_cast<int>(x1), static_cast<int>(top), static_cast<int>(bottom), colour);
    }
    return;
  }
  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  int64_t t1 = xMajor ? x1 : y1;
  int64_t m1 = xMajor ? y1 : x1;
  int64_t t2 = xMajor ? x2 : y2;
  int64_t m2 = xMajor ? y2 : x2;
  // Always walking from the lower main coordinate gives the same pixels whichever end came first.
  if (t2 < t1) {
    std::swap(t1, t2);
    std::swap(m1, m2);
  }
  const int64_t mainExtent = xMajor ? vga.width() : vga.height();
  const int64_t first = std::max<int64_t>(t1, 0);
  const int64_t last = std::min<int64_t>(t2, mainExtent - 1);
  for (int64_t t = first; t <= last; ++t) {
    const int64_t m = minorAt(t, t1, m1, t2 - t1, m2 - m1);
    if (xMajor) {
      screen_access::plotClipped(vga, t, m, colour);
    } else {
      screen_access::plotClipped(vga, m, t, colour);
    }
  }
}

}  // namespace

void drawLine(double x1, double y1, double x2, double y2, int colour) {
  noteProgramBusy();
  machine::Vga& vga = screen_access::drawableVga();
  const uint8_t checked = screen_access::checkedColour(vga, colour);
  drawClippedLine(vga, pixelCoordinate(x1), pixelCoordinate(y1), pixelCoordinate(x2),
                  pixelCoordinate(y2), checked);
}

void drawBox(double x1, double y1, double x2, double y2, int colour) {
  noteProgramBusy();
  machine::Vga& vga = screen_access::drawableVga();
  const uint8_t checked = screen_access::checkedColour(vga, colour);
  const int64_t left = std::min(pixelCoordinate(x1), pixelCoordinate(x2));
  const int64_t right = std::max(pixelCoordinate(x1), pixelCoordinate(x2));
  const int64_t top = std::min(pixelCoordinate(y1), pixelCoordinate(y2));
  const int64_t bottom = std::max(pixelCoordinate(y1), pixelCoordinate(y2));
  drawClippedLine(vga, left, top, right, top, checked);
  drawClippedLine(vga, left, bottom, right, bottom, checked);
  drawClippedLine(vga, left, top, left, bottom, checked);
  drawClippedLine(vga, right, top, right, bottom, checked);
}

void fillBox(double x1, double y1, double x2, double y2, int colour) {
  noteProgramBusy();
  machine::Vga& vga = screen_access::drawableVga();
  const uint8_t checked = screen_access::checkedColour(vga, colour);
  const int64_t left = std::max<int64_t>(std::min(pixelCoordinate(x1), pixelCoordinate(x2)), 0);
  const int64_t right =
      std::min<int64_t>(std::max(pixelCoordinate(x1), pixelCoordinate(x2)), vga.width() - 1);
  const int64_t top = std::max<int64_t>(std::min(pixelCoordinate(y1), pixelCoordinate(y2)), 0);
  const int64_t bottom =
      std::min<int64_t>(std::max(pixelCoordinate(y1), pixelCoordinate(y2)), vga.height() - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    for (int64_t x = left; x <= right; ++x) {
      vga.setPixel(static_cast<int>(x), static_cast<int>(y), checked);
    }
  }
}
