// The 4:3 letterbox and the whole-number factors of each scaling.
#include "host/sdl/viewport.h"

#include <algorithm>
#include <cmath>

namespace host::sdl {
namespace {

// The whole factor that takes `frameLength` to at least `destinationLength`, within `maxLength`.
int factorFor(int frameLength, int destinationLength, int maxLength) {
  if (frameLength <= 0) return 1;
  int factor = (destinationLength + frameLength - 1) / frameLength;
  if (maxLength > 0) factor = std::min(factor, maxLength / frameLength);
  return std::max(factor, 1);
}

// The whole-number upscale and the smooth scale after it, both done when the texture is
// written: the renderer copies it as it is.
Layout sharpLayout(int frameWidth, int frameHeight, const ViewRect& view) {
  Layout layout;
  layout.factors = integerUpscale(frameWidth, frameHeight, view, 0, 0);
  layout.textureWidth = view.width;
  layout.textureHeight = view.height;
  layout.destination = view;
  return layout;
}

// The whole-number upscale written into the texture, the smooth shrink after it left to the
// renderer's linear filter.
Layout deviceSharpLayout(int frameWidth, int frameHeight, const ViewRect& view,
                         const RendererTraits& renderer) {
  Layout layout;
  layout.factors = integerUpscale(frameWidth, frameHeight, view, renderer.maxTextureWidth,
                                  renderer.maxTextureHeight);
  layout.textureWidth = frameWidth * layout.factors.x;
  layout.textureHeight = frameHeight * layout.factors.y;
  layout.destination = view;
  layout.rendererSmooths = layout.textureWidth != view.width || layout.textureHeight != view.height;
  return layout;
}

// The frame as it is, scaled smoothly by the renderer.
Layout rendererSmoothLayout(int frameWidth, int frameHeight, const ViewRect& view) {
  Layout layout;
  layout.textureWidth = frameWidth;
  layout.textureHeight = frameHeight;
  layout.destination = view;
  layout.rendererSmooths = frameWidth != view.width || frameHeight != view.height;
  return layout;
}

// Whole factors per axis whose ratio comes nearest the frame's pixel aspect at 4:3 (the larger
// picture among equally near ones), centred; none fits a window smaller than the frame.
bool integerLayout(int frameWidth, int frameHeight, int windowWidth, int windowHeight,
                   Layout& layout) {
  const int maxX = windowWidth / frameWidth;
  const int maxY = windowHeight / frameHeight;
  if (maxX < 1 || maxY < 1) return false;
  // How much taller than wide a pixel is at 4:3: 1.2 for 320x200, 1 for 640x480.
  const double pixelAspect = (3.0 * frameWidth) / (4.0 * frameHeight);
  double bestError = 0;
  UpscaleFactors best{0, 0};
  for (int x = 1; x <= maxX; ++x) {
    for (int y = 1; y <= maxY; ++y) {
      const double error = std::abs(std::log(static_cast<double>(y) / x / pixelAspect));
      const bool nearer = best.x == 0 || error < bestError - 1e-9;
      const bool asNearButLarger = std::abs(error - bestError) <= 1e-9 && x * y > best.x * best.y;
      if (nearer || asNearButLarger) {
        best = {x, y};
        bestError = error;
      }
    }
  }
  layout.factors = best;
  layout.textureWidth = frameWidth * best.x;
  layout.textureHeight = frameHeight * best.y;
  layout.destination = {(windowWidth - layout.textureWidth) / 2,
                        (windowHeight - layout.textureHeight) / 2, layout.textureWidth,
                        layout.textureHeight};
  layout.rendererSmooths = false;
  return true;
}

}  // namespace

ViewRect letterboxFourByThree(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  ViewRect rect;
  // Compare 4:3 against the window without rounding: width * 3 vs height * 4.
  if (static_cast<long>(windowWidth) * 3 <= static_cast<long>(windowHeight) * 4) {
    rect.width = windowWidth;
    rect.height = std::max(1, (windowWidth * 3 + 2) / 4);
  } else {
    rect.height = windowHeight;
    rect.width = std::max(1, (windowHeight * 4 + 1) / 3);
  }
  rect.width = std::min(rect.width, windowWidth);
  rect.height = std::min(rect.height, windowHeight);
  rect.x = (windowWidth - rect.width) / 2;
  rect.y = (windowHeight - rect.height) / 2;
  return rect;
}

UpscaleFactors integerUpscale(int frameWidth, int frameHeight, const ViewRect& destination,
                              int maxTextureWidth, int maxTextureHeight) {
  return {factorFor(frameWidth, destination.width, maxTextureWidth),
          factorFor(frameHeight, destination.height, maxTextureHeight)};
}

Layout layoutFor(Scaling scaling, int frameWidth, int frameHeight, int windowWidth,
                 int windowHeight, const RendererTraits& renderer) {
  if (frameWidth <= 0 || frameHeight <= 0) return {};
  const ViewRect view = letterboxFourByThree(windowWidth, windowHeight);
  if (view.width == 0) return {};
  Layout layout;
  switch (scaling) {
    case Scaling::smooth:
      // A graphics device scales for nothing; SDL's software scaling costs more than the
      // texture writer's, which does it with factors of 1.
      if (renderer.accelerated) return rendererSmoothLayout(frameWidth, frameHeight, view);
      layout.textureWidth = view.width;
      layout.textureHeight = view.height;
      layout.destination = view;
      break;
    case Scaling::integer:
      // A window smaller than the frame cannot take a whole multiple: it gets the sharp scale.
      if (!integerLayout(frameWidth, frameHeight, windowWidth, windowHeight, layout)) {
        layout = sharpLayout(frameWidth, frameHeight, view);
      }
      break;
    case Scaling::sharp:
      // A graphics device shrinks the whole-number enlargement for nothing; only that is written.
      if (renderer.accelerated) {
        return deviceSharpLayout(frameWidth, frameHeight, view, renderer);
      }
      layout = sharpLayout(frameWidth, frameHeight, view);
      break;
  }
  // A renderer that takes no texture that large still gets the picture, smoothly scaled.
  const bool tooWide =
      renderer.maxTextureWidth > 0 && layout.textureWidth > renderer.maxTextureWidth;
  const bool tooTall =
      renderer.maxTextureHeight > 0 && layout.textureHeight > renderer.maxTextureHeight;
  if (tooWide || tooTall) return rendererSmoothLayout(frameWidth, frameHeight, view);
  return layout;
}

}  // namespace host::sdl
