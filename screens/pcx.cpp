// The PCX loader: the picture's palette into the DAC, then its run-length coded pixels, each one
// painted as a line from its place down to the bottom row.
#include "screens/pcx.h"

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/screen.h"
#include "platform/services.h"

namespace {

constexpr int pcxFileNumber = 1;
constexpr int32_t headerBytes = 128;
constexpr int32_t paletteBytes = 768;
// The stream ends two bytes before the palette: the marker byte sits between them.
constexpr int32_t streamEndBeforeLength = 770;
constexpr int runHeaderBase = 192;
constexpr int screenWidthPx = 320;
constexpr int bottomRow = 199;
constexpr int dacWriteIndexPort = 0x3C8;
constexpr int dacDataPort = 0x3C9;

// Where the next decoded pixel goes; a picture starts at the top left.
struct Pen {
  int x = 0;
  int y = 0;
};

// One byte of the open picture; the loader holds no more of the file than this.
int byteAt(int32_t offset) {
  return static_cast<unsigned char>(readBytesAt(pcxFileNumber, offset, 1)[0]);
}

// A palette component of 0..255 turned into the DAC's 6 bits by dividing by 4.1 and rounding
// down, so 255 gives 62; done in whole numbers so that 41 gives exactly 10.
int dacComponent(unsigned char component) {
  return 10 * component / 41;
}

// Paints the pixel as a line down to the bottom row, so the last drawn row stands stretched
// below the finished ones until the next row covers it; past row 199 only row 199 changes.
void drawPixel(Pen& pen, int colour) {
  drawLine(pen.x, pen.y, pen.x, bottomRow, colour);
  ++pen.x;
  if (pen.x > screenWidthPx - 1) {
    pen.x = 0;
    ++pen.y;
  }
}

}  // namespace

void loadPcx(std::string_view fileName) {
  openFile(fileName, pcxFileNumber);
  const int32_t lengthBytes = fileLength(pcxFileNumber);

  // Entry 0 is left alone, so the screen's black stays black. A file shorter than its palette
  // puts the first read before the start of the file, and that read ends the program.
  for (int entry = 1; entry <= 255; ++entry) {
    const std::string rgb = readBytesAt(pcxFileNumber, lengthBytes - paletteBytes + 3 * entry, 3);
    outPort(dacWriteIndexPort, entry);
    for (const char component : rgb) {
      outPort(dacDataPort, dacComponent(static_cast<unsigned char>(component)));
    }
  }

  // The header is not read and nothing is checked: the pixels are one sequence, 320 to a row.
  Pen pen;
  const int32_t lastStreamOffset = lengthBytes - streamEndBeforeLength;
  int32_t offset = headerBytes;
  while (offset <= lastStreamOffset) {
    const int code = byteAt(offset);
    ++offset;
    if (code < runHeaderBase) {
      drawPixel(pen, code);
      continue;
    }
    // A run header's colour is the next byte even when that is the palette marker.
    const int colour = byteAt(offset);
    ++offset;
    for (int count = code - runHeaderBase; count > 0; --count) drawPixel(pen, colour);
  }

  closeFile(pcxFileNumber);
}
