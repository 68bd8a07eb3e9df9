// The screen on the page's canvas: each frame is scaled to exactly the canvas's size, so the
// browser shows the canvas as it is; only the canvas rows a frame changes are written and drawn.
#include "host/web/page_canvas.h"

#include <optional>
#include <vector>

#include "host/frame_texels.h"
#include "host/web/page.h"
#include "host/web/shown_frame.h"

namespace host::web {
namespace {

// What the canvas was last given, and what scales frames onto it.
struct CanvasPicture {
  ShownFrame shown;
  PageCanvas drawnOn;  // the canvas as it was at the last drawing
  std::optional<TexelWriter> writer;
  TexelScale writerScale;  // what `writer` was made for: the scale and the frame's size
  int writerFrameWidth = 0;
  int writerFrameHeight = 0;
  std::vector<uint32_t> band;  // the canvas rows being drawn, in the canvas's colours
};

CanvasPicture& picture() {
  static CanvasPicture kept;
  return kept;
}

// The colour of every number in the canvas's byte order (R, G, B, A), opaque; a palette shorter
// than 256 entries leaves the rest black.
TexelPalette canvasColours(std::span<const uint8_t> paletteRgb) {
  TexelPalette colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    const size_t at = i * 3;
    if (at + 2 >= paletteRgb.size()) break;
    colours[i] = uint32_t{paletteRgb[at]} | uint32_t{paletteRgb[at + 1]} << 8 |
                 uint32_t{paletteRgb[at + 2]} << 16 | 0xFF000000u;
  }
  return colours;
}

// Draws the canvas rows that frame rows `changed` of the shown frame show in; every row when the
// canvas is not the one drawn on last.
void drawShownRows(CanvasPicture& kept, RowRun changed) {
  const ShownFrame& shown = kept.shown;
  const PageCanvas canvas = pageCanvas();
  if (canvas.width <= 0 || canvas.height <= 0 || shown.width() <= 0) {
    kept.drawnOn = {};  // whatever is drawn next is drawn whole
    return;
  }
  if (canvas != kept.drawnOn) {
    changed = {.first = 0, .count = shown.height()};
  }
  if (changed.count == 0) return;
  const TexelScale scale = sharpScale(shown.width(), shown.height(), canvas.width, canvas.height);
  if (!kept.writer || scale != kept.writerScale || shown.width() != kept.writerFrameWidth ||
      shown.height() != kept.writerFrameHeight) {
    kept.writer.emplace(shown.width(), shown.height(), scale);
    kept.writerScale = scale;
    kept.writerFrameWidth = shown.width();
    kept.writerFrameHeight = shown.height();
  }
  kept.drawnOn = canvas;
  const RowSpan rows = kept.writer->textureRowsOf({changed.first, changed.first + changed.count});
  if (rows.empty()) return;
  const size_t rowTexels = static_cast<size_t>(canvas.width);
  kept.band.resize(rowTexels * static_cast<size_t>(rows.end - rows.first));
  kept.writer->write(shown.pixels(), canvasColours(shown.paletteRgb()), rows, kept.band.data(),
                     canvas.width);
  drawOnPage(std::span(reinterpret_cast<const uint8_t*>(kept.band.data()), kept.band.size() * 4),
             canvas.width, rows.first, rows.end - rows.first);
}

}  // namespace

void drawPixelsOnPage(std::span<const uint8_t> pixels, std::span<const uint8_t> paletteRgb,
                      int width, int height) {
  CanvasPicture& kept = picture();
  drawShownRows(kept, kept.shown.show(pixels, paletteRgb, width, height));
}

void redrawPageCanvas() {
  CanvasPicture& kept = picture();
  kept.drawnOn = {};
  drawShownRows(kept, {});
}

}  // namespace host::web
