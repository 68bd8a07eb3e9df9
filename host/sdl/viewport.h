// Where a 4:3 picture goes in a window, and how far to blow its pixels up first.
#pragma once

#include "host/window_options.h"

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

// A window's size in pixels.
struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// How one frame size is drawn into one window: what the texture holds and where it goes.
struct Layout {
  UpscaleFactors factors;  // the frame is first enlarged by these whole factors
  int textureWidth = 0;    // ... and the result scaled smoothly to the texture's size
  int textureHeight = 0;
  ViewRect destination;          // where the texture is drawn, in window pixels
  bool rendererSmooths = false;  // whether the renderer scales it smoothly (else it fits exactly)
  friend bool operator==(const Layout&, const Layout&) = default;
};

// What the renderer brings to a layout.
struct RendererTraits {
  int maxTextureWidth = 0;  // 0 = no limit
  int maxTextureHeight = 0;
  bool accelerated = false;  // it scales on a graphics device, at no cost to the CPU
};

// The largest 4:3 rectangle that fits a window of the given size, centred (black bars round it).
ViewRect letterboxFourByThree(int windowWidth, int windowHeight);

// The smallest whole factors that make the frame at least as large as the destination on each
// axis, so the smooth scale after them only shrinks; at least 1, and within the largest texture
// the renderer takes (0 = no limit).
UpscaleFactors integerUpscale(int frameWidth, int frameHeight, const ViewRect& destination,
                              int maxTextureWidth, int maxTextureHeight);

// How a frame is drawn into a window of the given size with `scaling` by `renderer`. The frame
// is shown at 4:3 whatever its size.
Layout layoutFor(Scaling scaling, int frameWidth, int frameHeight, int windowWidth,
                 int windowHeight, const RendererTraits& renderer);

}  // namespace host::sdl
