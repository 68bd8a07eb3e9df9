// The changed rows between two frames, found by comparing whole rows from either end.
#include "host/changed_rows.h"

#include <cstddef>
#include <cstring>

namespace host {

RowSpan changedRows(std::span<const uint8_t> before, std::span<const uint8_t> after, int width,
                    int height) {
  const auto rowLength = static_cast<size_t>(width);
  auto differs = [&](int row) {
    const size_t at = static_cast<size_t>(row) * rowLength;
    return std::memcmp(before.data() + at, after.data() + at, rowLength) != 0;
  };
  int first = 0;
  while (first < height && !differs(first)) ++first;
  if (first == height) return {};
  int end = height;
  while (end > first + 1 && !differs(end - 1)) --end;
  return {first, end};
}

}  // namespace host
