// Tests of what the page's canvas shows: which rows a new frame changes.
#include "host/web/shown_frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace host::web {
namespace {

constexpr int width = 4;
constexpr int height = 5;

std::vector<uint8_t> blankFrame() {
  return std::vector<uint8_t>(width * height, 0);
}

const std::vector<uint8_t> palette(256 * 3, 7);

TEST(ShownFrame, TheFirstFrameAndAnyNewSizeOrPaletteChangeEveryRow) {
  ShownFrame shown;
  const std::vector<uint8_t> frame = blankFrame();
  EXPECT_EQ(shown.show(frame, palette, width, height), (RowRun{0, height}));
  EXPECT_EQ(shown.show(frame, palette, width, height), RowRun{}) << "the same frame again";
  std::vector<uint8_t> otherPalette = palette;
  otherPalette[3 * 255 + 2] = 8;  // a colour no pixel shows still changes the palette
  EXPECT_EQ(shown.show(frame, otherPalette, width, height), (RowRun{0, height}));
  // The same bytes read as another size.
  EXPECT_EQ(shown.show(frame, otherPalette, height, width), (RowRun{0, width}));
}

TEST(ShownFrame, AChangedFrameChangesTheRowsFromItsFirstToItsLastDifference) {
  struct Case {
    const char* what;
    std::vector<int> changedPixels;  // indices into the frame
    RowRun rows;
  };
  const Case cases[] = {
      {"one pixel in the first row", {1}, {0, 1}},
      {"the last pixel of the last row", {width * height - 1}, {height - 1, 1}},
      {"a row in the middle", {2 * width}, {2, 1}},
      {"two rows apart take the rows between", {1 * width + 3, 3 * width}, {1, 3}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    ShownFrame shown;
    std::vector<uint8_t> frame = blankFrame();
    shown.show(frame, palette, width, height);
    for (const int at : c.changedPixels) frame[at] = 9;
    EXPECT_EQ(shown.show(frame, palette, width, height), c.rows) << c.what;
  }
}

TEST(ShownFrame, EachFrameIsComparedWithTheOneShownJustBefore) {
  ShownFrame shown;
  std::vector<uint8_t> frame = blankFrame();
  shown.show(frame, palette, width, height);
  frame[3 * width] = 1;
  EXPECT_EQ(shown.show(frame, palette, width, height), (RowRun{3, 1}));
  // Row 3 is shown as changed now: a change in row 1 alone is row 1 only, and putting row 3
  // back as it first was is a change of row 3.
  frame[1 * width] = 1;
  EXPECT_EQ(shown.show(frame, palette, width, height), (RowRun{1, 1}));
  frame[3 * width] = 0;
  EXPECT_EQ(shown.show(frame, palette, width, height), (RowRun{3, 1}));
}

TEST(ShownFrame, AFrameShorterThanItsSizeOrEmptyChangesNothing) {
  ShownFrame shown;
  const std::vector<uint8_t> frame = blankFrame();
  EXPECT_EQ(shown.show(std::span(frame).first(width * height - 1), palette, width, height),
            RowRun{});
  EXPECT_EQ(shown.show(frame, palette, 0, height), RowRun{});
  // Nothing was shown by those, so the whole frame is new.
  EXPECT_EQ(shown.show(frame, palette, width, height), (RowRun{0, height}));
}

}  // namespace
}  // namespace host::web
