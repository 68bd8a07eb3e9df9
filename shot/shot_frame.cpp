// The copy of a presented frame that a shot is taken from.
#include <algorithm>

#include "shot/shot_png.h"

namespace host {

void ShotFrame::copyFrom(const Frame& frame) {
  width = std::max(frame.width, 1);
  height = std::max(frame.height, 1);
  mode = frame.mode;
  colourCount = std::clamp(frame.colourCount, 1, 256);
  // A frame shorter than its size claims is padded with colour 0 rather than read past its end.
  const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  pixels.assign(pixelCount, 0);
  std::copy_n(frame.pixels.begin(), std::min(pixelCount, frame.pixels.size()), pixels.begin());
  paletteRgb.fill(0);
  std::copy_n(frame.paletteRgb.begin(), std::min(paletteRgb.size(), frame.paletteRgb.size()),
              paletteRgb.begin());
}

int shotPaletteSize(const ShotFrame& frame) {
  // The palette covers every colour number drawn, even one beyond the mode's count, so that
  // the file stays valid.
  const uint8_t highestPixel =
      frame.pixels.empty() ? 0 : *std::max_element(frame.pixels.begin(), frame.pixels.end());
  return std::max(frame.colourCount, highestPixel + 1);
}

}  // namespace host
