// The screen on the page's canvas: one look-up per pixel into a buffer the canvas copies.
#include "host/web/page_canvas.h"

#include <array>
#include <vector>

#include "host/web/page.h"

namespace host::web {

void drawPixelsOnPage(std::span<const uint8_t> pixels, std::span<const uint8_t> paletteRgb,
                      int width, int height) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (width <= 0 || height <= 0 || pixels.size() < count) return;
  // Opaque colours for every number; a palette shorter than 256 entries leaves the rest black.
  std::array<uint32_t, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const size_t at = i * 3;
    const uint32_t r = at + 2 < paletteRgb.size() ? paletteRgb[at] : 0;
    const uint32_t g = at + 2 < paletteRgb.size() ? paletteRgb[at + 1] : 0;
    const uint32_t b = at + 2 < paletteRgb.size() ? paletteRgb[at + 2] : 0;
    colours[i] = r | g << 8 | b << 16 | 0xFF000000u;  // the canvas's byte order: R, G, B, A
  }
  static std::vector<uint32_t> rgba;
  rgba.resize(count);
  for (size_t i = 0; i < count; ++i) rgba[i] = colours[pixels[i]];
  drawOnPage(std::span(reinterpret_cast<const uint8_t*>(rgba.data()), count * 4), width, height);
}

}  // namespace host::web
