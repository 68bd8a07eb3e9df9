// What the page's canvas shows, to tell which rows a new frame changes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace host::web {

// A run of whole rows: `count` rows from `first`; none when `count` is 0.
struct RowRun {
  int first = 0;
  int count = 0;
  bool operator==(const RowRun&) const = default;
};

// The colour numbers and palette last shown, kept to compare the next frame with.
class ShownFrame {
 public:
  // The rows from the first to the last that the frame changes against the one shown, which
  // it then is: every row when the size or the palette changed or nothing was shown yet.
  RowRun show(std::span<const uint8_t> pixels, std::span<const uint8_t> paletteRgb, int width,
              int height);

  // The frame shown last: its colour numbers, its palette and its size (0 before the first).
  std::span<const uint8_t> pixels() const { return pixels_; }
  std::span<const uint8_t> paletteRgb() const { return paletteRgb_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> paletteRgb_;
};

}  // namespace host::web
