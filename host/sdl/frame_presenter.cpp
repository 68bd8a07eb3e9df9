// What both ways of drawing the window share: colours as texels and the bars round the picture.
#include "host/sdl/frame_presenter.h"

namespace host::sdl {

TexelPalette texelsIn(const SDL_PixelFormat* format,
                      const std::array<uint8_t, 256 * 3>& paletteRgb) {
  TexelPalette texels{};
  for (size_t colour = 0; colour < texels.size(); ++colour) {
    const uint8_t* rgb = &paletteRgb[colour * 3];
    texels[colour] = SDL_MapRGBA(format, rgb[0], rgb[1], rgb[2], 255);
  }
  return texels;
}

TexelScale texelScaleOf(const Layout& layout) {
  return {.xFactor = layout.factors.x,
          .yFactor = layout.factors.y,
          .textureWidth = layout.textureWidth,
          .textureHeight = layout.textureHeight};
}

std::array<SDL_Rect, 4> barsRound(const ViewRect& view, int outputWidth, int outputHeight) {
  return {{
      {0, 0, outputWidth, view.y},
      {0, view.y + view.height, outputWidth, outputHeight - view.y - view.height},
      {0, view.y, view.x, view.height},
      {view.x + view.width, view.y, outputWidth - view.x - view.width, view.height},
  }};
}

}  // namespace host::sdl
