// Tests of the frame on the page's canvas: scaled to the canvas's size, only the canvas rows a
// frame changes drawn, and every row again when the canvas changed.
#include "host/web/page_canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/web/page.h"
#include "host/web/shown_frame.h"

namespace host::web {
namespace {

// The page's canvas as these tests make it, and the rows drawn on it.
struct FakeCanvas {
  PageCanvas canvas;
  std::vector<uint32_t> pixels;  // what the canvas shows, row by row
  std::vector<RowRun> drawn;     // each drawing's rows
};

FakeCanvas& fake() {
  static FakeCanvas kept;
  return kept;
}

// A canvas of `width` x `height` that no longer shows what was drawn on it.
void newCanvas(int width, int height) {
  FakeCanvas& page = fake();
  page.canvas = {.width = width, .height = height, .changes = page.canvas.changes + 1};
  page.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  page.drawn.clear();
}

}  // namespace

PageCanvas pageCanvas() {
  return fake().canvas;
}

void drawOnPage(std::span<const uint8_t> rgba, int width, int firstRow, int rowCount) {
  FakeCanvas& page = fake();
  ASSERT_EQ(width, page.canvas.width);
  ASSERT_LE(firstRow + rowCount, page.canvas.height);
  ASSERT_EQ(rgba.size(), static_cast<size_t>(width) * static_cast<size_t>(rowCount) * 4);
  std::memcpy(page.pixels.data() + static_cast<size_t>(firstRow) * static_cast<size_t>(width),
              rgba.data(), rgba.size());
  page.drawn.push_back({.first = firstRow, .count = rowCount});
}

namespace {

constexpr int frameWidth = 2;
constexpr int frameHeight = 3;

// Colour 1 red, 2 green, 3 blue; the rest black.
std::vector<uint8_t> primaries() {
  std::vector<uint8_t> palette(256 * 3, 0);
  palette[3] = 0xFF;
  palette[7] = 0xFF;
  palette[11] = 0xFF;
  return palette;
}

constexpr uint32_t red = 0xFF0000FFu;  // R, G, B, A in memory
constexpr uint32_t green = 0xFF00FF00u;
constexpr uint32_t blue = 0xFFFF0000u;

uint32_t canvasAt(int x, int y) {
  return fake().pixels[static_cast<size_t>(y * fake().canvas.width + x)];
}

TEST(PageCanvas, AWholeMultipleShowsEachPixelAsABlockInTheCanvasByteOrder) {
  newCanvas(4, 6);  // 2 x 2 for each pixel
  const std::vector<uint8_t> frame = {1, 2, 3, 1, 2, 3};
  drawPixelsOnPage(frame, primaries(), frameWidth, frameHeight);
  ASSERT_EQ(fake().drawn, (std::vector<RowRun>{{0, 6}}));
  const uint32_t expected[3][2] = {{red, green}, {blue, red}, {green, blue}};
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(canvasAt(x, y), expected[y / 2][x / 2]) << x << "," << y;
  }
}

TEST(PageCanvas, OnlyTheCanvasRowsOfChangedRowsAreDrawnAndACanvasChangeDrawsAll) {
  newCanvas(4, 6);
  std::vector<uint8_t> frame = {1, 1, 2, 2, 3, 3};
  drawPixelsOnPage(frame, primaries(), frameWidth, frameHeight);
  drawPixelsOnPage(frame, primaries(), frameWidth, frameHeight);
  EXPECT_EQ(fake().drawn.size(), 1u) << "the same frame again draws nothing";
  frame[3] = 1;  // the middle row
  drawPixelsOnPage(frame, primaries(), frameWidth, frameHeight);
  EXPECT_EQ(fake().drawn.back(), (RowRun{2, 2}));
  EXPECT_EQ(canvasAt(3, 3), red);
  // Another size, with nothing new in the frame: drawn whole again, sharply, with blended rows
  // only where two pixels meet inside a canvas pixel (3 rows over 5).
  newCanvas(3, 5);
  redrawPageCanvas();
  ASSERT_EQ(fake().drawn, (std::vector<RowRun>{{0, 5}}));
  EXPECT_EQ(canvasAt(0, 0), red);
  EXPECT_EQ(canvasAt(2, 2), red) << "the middle row, changed earlier";
  EXPECT_EQ(canvasAt(0, 4), blue);
  EXPECT_NE(canvasAt(0, 1), red) << "a soft edge between the first two rows";
}

TEST(PageCanvas, NothingIsDrawnWithoutACanvasAndTheNextCanvasGetsTheWholeFrame) {
  newCanvas(4, 6);
  const std::vector<uint8_t> frame = {2, 2, 2, 2, 2, 2};
  drawPixelsOnPage(frame, primaries(), frameWidth, frameHeight);
  fake().canvas.width = 0;  // another run draws on the canvas now
  fake().drawn.clear();
  drawPixelsOnPage(frame, primaries(), frameWidth, frameHeight);
  EXPECT_TRUE(fake().drawn.empty());
  newCanvas(4, 6);
  drawPixelsOnPage(frame, primaries(), frameWidth, frameHeight);
  EXPECT_EQ(fake().drawn, (std::vector<RowRun>{{0, 6}}));
  EXPECT_EQ(canvasAt(3, 5), green);
}

}  // namespace
}  // namespace host::web
