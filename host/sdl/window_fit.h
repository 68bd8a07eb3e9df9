// Where the window opens on the desktop: the largest 4:3 size whose frame fits the usable area,
// or the player's own size where that fits, the frame centred.
#pragma once

#include "host/sdl/viewport.h"

namespace host::sdl {

// The window's least size, which the player cannot resize it below.
inline constexpr WindowSize leastWindowSize{320, 240};
// The size a window opens at where the desktop's usable area is unknown.
inline constexpr WindowSize unknownDesktopWindowSize{640, 480};

// A rectangle on the desktop, in screen pixels.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// How far the window manager's frame (title bar and borders) reaches past the window's own area
// on each side; all zero where there is none, or it is not known yet.
struct FrameBorders {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  friend bool operator==(const FrameBorders&, const FrameBorders&) = default;
  // Whether the window manager has said of any frame.
  bool known() const { return top > 0 || left > 0 || bottom > 0 || right > 0; }
};

// The window's own area (its frame round it) as it opens in `usable`: `saved` (a size the player
// chose, 0x0 for none) where it fits with its frame, else the largest 4:3 size that does, never
// below the least size; the frame centred in `usable`, or at its top left where not even the
// least size fits. An empty `usable` (unknown) gives 640x480 with its frame at its corner.
ScreenRect windowRectFor(const ScreenRect& usable, const FrameBorders& borders, WindowSize saved);

}  // namespace host::sdl
