// What the page's canvas shows: the rows a new frame changes, found by comparing row by row.
#include "host/web/shown_frame.h"

#include <algorithm>

#include "host/changed_rows.h"

namespace host::web {

// Compares the frame with the kept copy and brings that copy up to date, so a row run is reported
// once and a repeat of the same frame gives none.
RowRun ShownFrame::show(std::span<const uint8_t> pixels, std::span<const uint8_t> paletteRgb,
                        int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const size_t rowBytes = static_cast<size_t>(width);
  const size_t count = rowBytes * static_cast<size_t>(height);
  // Too short a buffer leaves the kept frame as it was.
  if (pixels.size() < count) return {};
  pixels = pixels.first(count);
  // A new palette recolours rows whose numbers are unchanged, which comparing pixels would miss.
  if (width != width_ || height != height_ ||
      !std::equal(paletteRgb.begin(), paletteRgb.end(), paletteRgb_.begin(), paletteRgb_.end())) {
    width_ = width;
    height_ = height;
    pixels_.assign(pixels.begin(), pixels.end());
    paletteRgb_.assign(paletteRgb.begin(), paletteRgb.end());
    return RowRun{.first = 0, .count = height};
  }
  const RowSpan changed = changedRows(pixels_, pixels, width, height);
  if (changed.empty()) return {};
  const int first = changed.first;
  const int end = changed.end;
  // With `width` 320, `first` 10 and `end` 12, bytes 3200 up to 3840 are copied and `count` is 2.
  const size_t firstByte = static_cast<size_t>(first) * rowBytes;
  const size_t endByte = static_cast<size_t>(end) * rowBytes;
  std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(firstByte),
            pixels.begin() + static_cast<std::ptrdiff_t>(endByte),
            pixels_.begin() + static_cast<std::ptrdiff_t>(firstByte));
  return RowRun{.first = first, .count = end - first};
}

}  // namespace host::web
