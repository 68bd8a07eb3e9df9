// Image blocks: their size, their byte layout in both modes, and the put actions.
#include <gtest/gtest.h>

#include <vector>

#include "fake_host.h"
#include "platform/screen.h"

namespace {

// Sets a small rectangle of known colours with its top left at (left, top).
void paint(const std::vector<std::vector<int>>& colours, int left, int top) {
  for (size_t row = 0; row < colours.size(); ++row) {
    for (size_t column = 0; column < colours[row].size(); ++column) {
      // A box whose corners coincide is a single pixel.
      const double x = left + static_cast<double>(column), y = top + static_cast<double>(row);
      fillBox(x, y, x, y, colours[row][column]);
    }
  }
}

TEST(ImageBlock, SizeFollowsTheModesLayout) {
  AttachedMachine m;
  setScreenMode(12);
  // A header of 4 bytes, then for each row four planes of whole bytes: 9 pixels need 2 bytes a
  // plane, so 3 * 4 * 2 = 24 follow. Exactly 8 pixels need one.
  EXPECT_EQ(makeImageBlock(9, 3).bytes.size(), 4u + 3 * 4 * 2);
  EXPECT_EQ(makeImageBlock(8, 1).bytes.size(), 4u + 1 * 4 * 1);
  setScreenMode(13);
  EXPECT_EQ(makeImageBlock(9, 3).bytes.size(), 4u + 3 * 9);
}

TEST(ImageBlock, GrabWritesPlanesInMode12) {
  AttachedMachine m;
  setScreenMode(12);
  paint({{1, 2, 15}, {8, 0, 5}}, 10, 20);
  ImageBlock block = makeImageBlock(3, 2);
  grabImage(12, 21, 10, 20, block);  // corners in either order
  // The leftmost pixel is the highest bit of a plane's byte. In row 1, bit 0 of the colours 1, 2,
  // 15 is 1, 0, 1, so plane 0 holds 1010 0000, A0h. Bit 1 is 0, 1, 1, which gives 60h.
  const std::vector<uint8_t> expected = {
      3,    0,    2,    0,     // width in bits, height
      0xA0, 0x60, 0x20, 0x20,  // row 1, planes 0-3: 1 = 0001, 2 = 0010, 15 = 1111
      0x20, 0x00, 0x20, 0x80,  // row 2: 8 = 1000, 0, 5 = 0101
  };
  EXPECT_EQ(block.bytes, expected);

  ImageBlock wide = makeImageBlock(23, 1);
  grabImage(0, 0, 22, 0, wide);
  EXPECT_EQ(wide.bytes[0], 23);  // 23 pixels of one bit
  EXPECT_EQ(wide.bytes.size(), 4u + 4 * 3);
}

TEST(ImageBlock, GrabWritesBytesInMode13) {
  AttachedMachine m;
  setScreenMode(13);
  paint({{200, 1, 255}, {0, 17, 128}}, 30, 40);
  ImageBlock block = makeImageBlock(3, 2);
  grabImage(30, 40, 32, 41, block);
  // The width is stored in bits here too, and a pixel has eight: 3 * 8 = 24. The pixels follow row
  // by row.
  const std::vector<uint8_t> expected = {24, 0, 2, 0, 200, 1, 255, 0, 17, 128};
  EXPECT_EQ(block.bytes, expected);

  ImageBlock nine = makeImageBlock(9, 1);
  grabImage(0, 0, 8, 0, nine);
  EXPECT_EQ(nine.bytes[0], 72);
}

struct ActionCase {
  PutAction action;
  int screen, block;
  int mode12, mode13;  // the resulting pixel in each mode
};

TEST(ImageBlock, PutCombinesWithTheScreen) {
  // The modes differ for the inverted copy alone: inverting 05h gives 0Ah in four bits and FAh in
  // eight.
  const ActionCase cases[] = {
      {PutAction::orWith, 0x0A, 0x05, 0x0F, 0x0F},
      {PutAction::andWith, 0x0E, 0x0B, 0x0A, 0x0A},
      {PutAction::invertedCopy, 0x03, 0x05, 0x0A, 0xFA},
      {PutAction::copy, 0x0C, 0x05, 0x05, 0x05},
      {PutAction::exclusiveOr, 0x0C, 0x06, 0x0A, 0x0A},
  };
  for (const int mode : {12, 13}) {
    AttachedMachine m;
    setScreenMode(mode);
    for (const ActionCase& c : cases) {
      // The block is grabbed at the corner, away from (5, 5), so that preparing it leaves the
      // target pixel alone.
      paint({{c.block}}, 0, 0);
      ImageBlock block = makeImageBlock(1, 1);
      grabImage(0, 0, 0, 0, block);
      paint({{c.screen}}, 5, 5);
      putImage(5, 5, block, c.action);
      EXPECT_EQ(m.machine.vga().pixel(5, 5), mode == 12 ? c.mode12 : c.mode13)
          << "mode " << mode << " action " << static_cast<int>(c.action);
    }
  }
}

TEST(ImageBlock, ExclusiveOrTwiceRestoresTheScreen) {
  for (const int mode : {12, 13}) {
    AttachedMachine m;
    setScreenMode(mode);
    const int colours = m.machine.vga().colourCount();
    // Lines in many colours and a circle give the grabbed area something to combine; an empty
    // block would change nothing and the first check would fail.
    for (int i = 0; i < 60; ++i) drawLine(i * 3, 0, 199 - i, 150, i % colours);
    drawCircle(100, 100, 40, colours - 1);
    ImageBlock block = makeImageBlock(37, 21);
    grabImage(10, 10, 46, 30, block);
    // A copy of the pixels, not a view, so it keeps this state while the screen is drawn on.
    const std::vector<uint8_t> before = m.machine.vga().pixels();
    putImage(70, 50, block, PutAction::exclusiveOr);
    EXPECT_NE(m.machine.vga().pixels(), before);
    putImage(70, 50, block, PutAction::exclusiveOr);
    EXPECT_EQ(m.machine.vga().pixels(), before) << "mode " << mode;

    putImage(150, 80, block, PutAction::copy);  // a copy puts the very pixels back
    for (int y = 0; y < 21; ++y) {
      for (int x = 0; x < 37; ++x) {
        // `before` is stored row by row, so (x, y) lies at y * width + x. The offset 10, 10 is the
        // corner the block was grabbed from.
        ASSERT_EQ(m.machine.vga().pixel(150 + x, 80 + y),
                  before[(10 + y) * m.machine.vga().width() + 10 + x]);
      }
    }
  }
}

}  // namespace
