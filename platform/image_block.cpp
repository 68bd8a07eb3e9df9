// Image blocks: copying screen rectangles out and back in the planar or byte-per-pixel layout.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/screen_access.h"

namespace {

// Copies screen rectangles into byte blocks and merges them back. A block is sized by
// makeImageBlock, given its header and pixels by grabImage, and read by putImage, which takes the
// dimensions from that header. The layout is worked out anew from the video mode on each call and
// is not recorded in the block, so a block has to be put in a mode with the layout it was grabbed
// in. After the header, each pixel row stores its planes one after another.
constexpr size_t headerBytes = 4;
// The header holds width * bits in 16 bits.
constexpr int64_t headerFieldLimit = 0xFFFF;

// How the current mode lays out a block's pixels.
struct BlockLayout {
  // Bits a pixel takes within one plane, not in total: 8 with a single plane, or 1 in each of four
  // planes.
  int bitsPerPixel = 1;
  int planes = 4;

  // Each plane's row is padded to a whole byte: 10 pixels at 1 bit take (10 + 7) / 8 = 2 bytes.
  int64_t rowBytesPerPlane(int64_t width) const { return (width * bitsPerPixel + 7) / 8; }
  // The padding is paid for every row of every plane, so 10 by 3 pixels in four planes take 4 + 3
  // * 4 * 2 = 28 bytes.
  int64_t sizeBytes(int64_t width, int64_t height) const {
    return static_cast<int64_t>(headerBytes) + height * planes * rowBytesPerPlane(width);
  }
  uint8_t colourMask() const { return bitsPerPixel == 8 ? 0xFF : 0x0F; }
};

BlockLayout layoutOf(const machine::Vga& vga) {
  if (vga.mode() == machine::VideoMode::vga320x200) return BlockLayout{8, 1};
  return BlockLayout{1, 4};
}

// The low byte comes first, matching writeWord; the caller makes sure that both bytes exist.
uint16_t readWord(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void writeWord(std::vector<uint8_t>& bytes, size_t at, int64_t value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8 & 0xFF);
}

// Where pixel `column` of plane `plane` in block row `row` sits: its byte and its bit.
struct PixelPlace {
  size_t byte = 0;
  int shift = 0;
};

// In planar layout the leftmost pixel is the highest bit of its byte. With width 10 (2 bytes a
// plane row), row 1, plane 2, column 9 starts at 4 + (1 * 4 + 2) * 2 = 16, so the pixel is in byte
// 17 at shift 6.
PixelPlace placeOf(const BlockLayout& layout, int64_t width, int64_t row, int plane,
                   int64_t column) {
  const int64_t rowBytes = layout.rowBytesPerPlane(width);
  const int64_t lineStart =
      static_cast<int64_t>(headerBytes) + (row * layout.planes + plane) * rowBytes;
  if (layout.bitsPerPixel == 8) return PixelPlace{static_cast<size_t>(lineStart + column), 0};
  return PixelPlace{static_cast<size_t>(lineStart + column / 8), 7 - static_cast<int>(column % 8)};
}

uint8_t blockColour(const BlockLayout& layout, const std::vector<uint8_t>& bytes, int64_t width,
                    int64_t row, int64_t column) {
  if (layout.bitsPerPixel == 8) return bytes[placeOf(layout, width, row, 0, column).byte];
  uint8_t colour = 0;
  // Plane 0 supplies the lowest colour bit: bits 1, 0, 1, 0 from planes 0 to 3 make colour 5.
  for (int plane = 0; plane < layout.planes; ++plane) {
    const PixelPlace place = placeOf(layout, width, row, plane, column);
    colour = static_cast<uint8_t>(colour | ((bytes[place.byte] >> place.shift) & 1) << plane);
  }
  return colour;
}

uint8_t combined(PutAction action, uint8_t screen, uint8_t block, uint8_t mask) {
  switch (action) {
    case PutAction::orWith:
      return screen | block;
    case PutAction::andWith:
      return screen & block;
    case PutAction::invertedCopy:
      // Inverting also sets bits above the colour, so the mask removes them: with mask 0x0F,
      // colour 5 turns into 0xFA and then 10.
      return static_cast<uint8_t>(~block & mask);
    case PutAction::copy:
      return block;
    case PutAction::exclusiveOr:
      // Putting the same block twice in one place brings the old screen back, since a ^ b ^ b is
      // a.
      return screen ^ block;
  }
  illegalFunctionCall();
}

}  // namespace

ImageBlock makeImageBlock(int width, int height) {
  noteProgramBusy();
  const BlockLayout layout = layoutOf(screen_access::drawableVga());
  // The product is taken in 64 bits so that a huge width cannot overflow int. At 8 bits a pixel
  // the widest block is 8191, as 8191 * 8 = 65528 fits the header word and 8192 * 8 = 65536 does
  // not.
  if (width < 1 || height < 1 || int64_t{width} * layout.bitsPerPixel > headerFieldLimit ||
      height > headerFieldLimit) {
    illegalFunctionCall();
  }
  // The bytes start as zero, so a block that was never grabbed into has a 0 by 0 header.
  return ImageBlock{std::vector<uint8_t>(static_cast<size_t>(layout.sizeBytes(width, height)))};
}

void grabImage(double x1, double y1, double x2, double y2, ImageBlock& block) {
  noteProgramBusy();
  machine::Vga& vga = screen_access::drawableVga();
  const BlockLayout layout = layoutOf(vga);
  const int64_t left =
      std::min(screen_access::pixelCoordinate(x1), screen_access::pixelCoordinate(x2));
  const int64_t right =
      std::max(screen_access::pixelCoordinate(x1), screen_access::pixelCoordinate(x2));
  const int64_t top =
      std::min(screen_access::pixelCoordinate(y1), screen_access::pixelCoordinate(y2));
  const int64_t bottom =
      std::max(screen_access::pixelCoordinate(y1), screen_access::pixelCoordinate(y2));
  // With the corners sorted, testing these two covers the whole rectangle; nothing is clipped
  // here.
  if (!screen_access::onScreen(vga, left, top) || !screen_access::onScreen(vga, right, bottom)) {
    illegalFunctionCall();
  }
  // Both edges belong to the rectangle: columns 10 to 19 are 10 pixels.
  const int64_t width = right - left + 1;
  const int64_t height = bottom - top + 1;
  // A larger block than needed is accepted, and its bytes past the image are left alone.
  if (static_cast<int64_t>(block.bytes.size()) < layout.sizeBytes(width, height)) {
    illegalFunctionCall();
  }
  writeWord(block.bytes, 0, width * layout.bitsPerPixel);
  writeWord(block.bytes, 2, height);
  const size_t dataBytes = static_cast<size_t>(layout.sizeBytes(width, height)) - headerBytes;
  // The planar loop only ORs bits in, so bits of an earlier image would survive without this; it
  // also zeroes the padding bits.
  std::fill_n(block.bytes.begin() + headerBytes, dataBytes, uint8_t{0});
  if (layout.bitsPerPixel == 8) {
    // A byte a pixel: block rows are the screen's rows as they are.
    for (int64_t row = 0; row < height; ++row) {
      uint8_t* out = block.bytes.data() + headerBytes + static_cast<size_t>(row * width);
      for (int64_t column = 0; column < width; ++column) {
        out[column] = vga.pixel(static_cast<int>(left + column), static_cast<int>(top + row));
      }
    }
    return;
  }
  for (int64_t row = 0; row < height; ++row) {
    for (int64_t column = 0; column < width; ++column) {
      const uint8_t colour =
          vga.pixel(static_cast<int>(left + column), static_cast<int>(top + row));
      for (int plane = 0; plane < layout.planes; ++plane) {
        const PixelPlace place = placeOf(layout, width, row, plane, column);
        const uint8_t bits = layout.bitsPerPixel == 8 ? colour : (colour >> plane & 1);
        block.bytes[place.byte] =
            static_cast<uint8_t>(block.bytes[place.byte] | bits << place.shift);
      }
    }
  }
}

void putImage(double x, double y, const ImageBlock& block, PutAction action) {
  noteProgramBusy();
  machine::Vga& vga = screen_access::drawableVga();
  const BlockLayout layout = layoutOf(vga);
  if (block.bytes.size() < headerBytes) illegalFunctionCall();
  // Undoes the multiplication by grabImage: a stored 80 means 10 pixels at 8 bits each, but 80
  // pixels at 1 bit.
  const int64_t width = readWord(block.bytes, 0) / layout.bitsPerPixel;
  const int64_t height = readWord(block.bytes, 2);
  // The dimensions come from the block's own bytes, so they are checked against its real size
  // before any pixel is read.
  if (static_cast<int64_t>(block.bytes.size()) < layout.sizeBytes(width, height)) {
    illegalFunctionCall();
  }
  const int64_t left = screen_access::pixelCoordinate(x);
  const int64_t top = screen_access::pixelCoordinate(y);
  // A zero width or height counts as 1 here, so even an empty block needs its corner on the
  // screen.
  const int64_t right = left + std::max<int64_t>(width, 1) - 1;
  const int64_t bottom = top + std::max<int64_t>(height, 1) - 1;
  if (!screen_access::onScreen(vga, left, top) || !screen_access::onScreen(vga, right, bottom)) {
    illegalFunctionCall();
  }
  const uint8_t mask = layout.colourMask();
  if (layout.bitsPerPixel == 8) {
    // A byte a pixel: each block row is combined with its screen row and written back at once.
    std::vector<uint8_t> line(static_cast<size_t>(width));
    for (int64_t row = 0; row < height; ++row) {
      const int py = static_cast<int>(top + row);
      const uint8_t* source = block.bytes.data() + headerBytes + static_cast<size_t>(row * width);
      for (int64_t column = 0; column < width; ++column) {
        const auto at = static_cast<size_t>(column);
        line[at] =
            combined(action, vga.pixel(static_cast<int>(left + column), py), source[at], mask);
      }
      vga.setRow(static_cast<int>(left), py, line);
    }
    return;
  }
  for (int64_t row = 0; row < height; ++row) {
    for (int64_t column = 0; column < width; ++column) {
      const int px = static_cast<int>(left + column);
      const int py = static_cast<int>(top + row);
      const uint8_t colour = blockColour(layout, block.bytes, width, row, column);
      vga.setPixel(px, py, combined(action, vga.pixel(px, py), colour, mask));
    }
  }
}
