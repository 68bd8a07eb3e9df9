// The window's first rectangle: the saved or the largest 4:3 size within the usable area, frame
// and all.
#include "host/sdl/window_fit.h"

#include <algorithm>

namespace host::sdl {
namespace {

// The largest exactly 4:3 size within `roomWidth` x `roomHeight`, the least size at the least.
WindowSize largestFourByThree(int roomWidth, int roomHeight) {
  // Whole quarters of width, so the height is a whole three quarters of it.
  const int quarter = std::min(roomWidth / 4, roomHeight / 3);
  if (quarter * 4 < leastWindowSize.width || quarter * 3 < leastWindowSize.height) {
    return leastWindowSize;
  }
  return {quarter * 4, quarter * 3};
}

// Where a span of `length` goes in `room` from `start`: centred, or at `start` if it is larger.
int centred(int start, int room, int length) {
  return start + std::max(0, (room - length) / 2);
}

}  // namespace

ScreenRect windowRectFor(const ScreenRect& usable, const FrameBorders& borders, WindowSize saved) {
  const FrameBorders frame{std::max(borders.top, 0), std::max(borders.left, 0),
                           std::max(borders.bottom, 0), std::max(borders.right, 0)};
  const int frameWidth = frame.left + frame.right;
  const int frameHeight = frame.top + frame.bottom;
  if (usable.width <= 0 || usable.height <= 0) {
    return {usable.x + frame.left, usable.y + frame.top, unknownDesktopWindowSize.width,
            unknownDesktopWindowSize.height};
  }
  const int roomWidth = usable.width - frameWidth;
  const int roomHeight = usable.height - frameHeight;
  WindowSize size = largestFourByThree(roomWidth, roomHeight);
  if (saved.width > 0 && saved.height > 0) {
    // SDL keeps a window at its least size, so a smaller saved one is that large.
    const WindowSize chosen{std::max(saved.width, leastWindowSize.width),
                            std::max(saved.height, leastWindowSize.height)};
    if (chosen.width <= roomWidth && chosen.height <= roomHeight) size = chosen;
  }
  return {centred(usable.x, usable.width, size.width + frameWidth) + frame.left,
          centred(usable.y, usable.height, size.height + frameHeight) + frame.top, size.width,
          size.height};
}

}  // namespace host::sdl
