// Where a 4:3 picture goes in a window, and how far to blow its pixels up first.
#pragma once

namespace host::sdl {

// A rectangle in window pixels.
struct ViewRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// Whole-number factors a frame is enlarged by, per axis, before the final smooth scale.
struct UpscaleFactors {
  int x = 1;
  int y = 1;
  friend bool operator==(const UpscaleFactors&, const UpscaleFactors&) = default;
};

// The largest 4:3 rectangle that fits a window of the given size, centred (black bars round it).
ViewRect letterboxFourByThree(int windowWidth, int windowHeight);

// The smallest whole factors that make the frame at least as large as the destination on each
// axis, so the smooth scale after them only shrinks; at least 1, and within the largest texture
// the renderer takes (0 = no limit).
UpscaleFactors integerUpscale(int frameWidth, int frameHeight, const ViewRect& destination,
                              int maxTextureWidth, int maxTextureHeight);

}  // namespace host::sdl
