// Filling a region of the screen up to a border of the fill colour.
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/screen_access.h"

namespace {

// A run of pixels still to look at: row y, columns from left to right.
struct Span {
  int left = 0;
  int right = 0;
  int y = 0;
};

// Pushes the runs of unfilled pixels in row `y` between `left` and `right`.
void pushUnfilledRuns(const machine::Vga& vga, int left, int right, int y, uint8_t colour,
                      std::vector<Span>& pending) {
  if (y < 0 || y >= vga.height()) return;
  int x = left;
  while (x <= right) {
    while (x <= right && vga.pixel(x, y) == colour) ++x;
    if (x > right) break;
    const int runLeft = x;
    while (x <= right && vga.pixel(x, y) != colour) ++x;
    pending.push_back(Span{runLeft, x - 1, y});
  }
}

}  // namespace

void floodFill(double x, double y, int colour) {
  noteProgramBusy();
  machine::Vga& vga = screen_access::drawableVga();
  const uint8_t checked = screen_access::checkedColour(vga, colour);
  const int64_t startX = screen_access::pixelCoordinate(x);
  const int64_t startY = screen_access::pixelCoordinate(y);
  if (!screen_access::onScreen(vga, startX, startY)) return;

  // Scanline fill with an explicit stack: each popped run is widened to the whole row segment,
  // painted, and the rows above and below it are searched for more.
  std::vector<Span> pending;
  pushUnfilledRuns(vga, static_cast<int>(startX), static_cast<int>(startX),
                   static_cast<int>(startY), checked, pending);
  while (!pending.empty()) {
    const Span span = pending.back();
    pending.pop_back();
    if (vga.pixel(span.left, span.y) == checked) continue;
    int left = span.left;
    while (left > 0 && vga.pixel(left - 1, span.y) != checked) --left;
    int right = left;
    while (right + 1 < vga.width() && vga.pixel(right + 1, span.y) != checked) ++right;
    for (int px = left; px <= right; ++px) vga.setPixel(px, span.y, checked);
    pushUnfilledRuns(vga, left, right, span.y - 1, checked, pending);
    pushUnfilledRuns(vga, left, right, span.y + 1, checked, pending);
  }
}
