// Which rows of a frame of colour numbers changed since the last one: what each back end draws.
#pragma once

#include <cstdint>
#include <span>

namespace host {

// A run of rows, [first, end).
struct RowSpan {
  int first = 0;
  int end = 0;
  bool empty() const { return end <= first; }
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// The rows from the first to the last that differ between two frames of `width` x `height`.
RowSpan changedRows(std::span<const uint8_t> before, std::span<const uint8_t> after, int width,
                    int height);

}  // namespace host
