// The screen on the page's canvas: only the rows a frame changes are turned into colours and
// drawn, and a frame like the last draws nothing.
#include "host/web/page_canvas.h"

#include <array>
#include <vector>

#include "host/web/page.h"
#include "host/web/shown_frame.h"

namespace host::web {

void drawPixelsOnPage(std::span<const uint8_t> pixels, std::span<const uint8_t> paletteRgb,
                      int width, int height) {
  static ShownFrame shown;
  // The frame in the canvas's colours, kept whole: the page draws all of it when its canvas
  // shows something else.
  static std::vector<uint32_t> rgba;
  const RowRun changed = shown.show(pixels, paletteRgb, width, height);
  if (changed.count == 0) return;
  // Opaque colours for every number; a palette shorter than 256 entries leaves the rest black.
  std::array<uint32_t, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const size_t at = i * 3;
    const uint32_t r = at + 2 < paletteRgb.size() ? paletteRgb[at] : 0;
    const uint32_t g = at + 2 < paletteRgb.size() ? paletteRgb[at + 1] : 0;
    const uint32_t b = at + 2 < paletteRgb.size() ? paletteRgb[at + 2] : 0;
    colours[i] = r | g << 8 | b << 16 | 0xFF000000u;  // the canvas's byte order: R, G, B, A
  }
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  rgba.resize(count);
  const size_t end =
      static_cast<size_t>(changed.first + changed.count) * static_cast<size_t>(width);
  for (size_t i = static_cast<size_t>(changed.first) * static_cast<size_t>(width); i < end; ++i) {
    rgba[i] = colours[pixels[i]];
  }
  drawOnPage(std::span(reinterpret_cast<const uint8_t*>(rgba.data()), count * 4), width, height,
             changed.first, changed.count);
}

}  // namespace host::web
