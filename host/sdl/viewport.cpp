// The 4:3 letterbox and the whole-number pre-scale of the SDL display.
#include "host/sdl/viewport.h"

#include <algorithm>

namespace host::sdl {
namespace {

// The whole factor that takes `frameLength` to at least `destinationLength`, within `maxLength`.
int factorFor(int frameLength, int destinationLength, int maxLength) {
  if (frameLength <= 0) return 1;
  int factor = (destinationLength + frameLength - 1) / frameLength;
  if (maxLength > 0) factor = std::min(factor, maxLength / frameLength);
  return std::max(factor, 1);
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

}  // namespace host::sdl
