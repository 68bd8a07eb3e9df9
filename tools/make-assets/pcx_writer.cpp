// PCX encoder: 8 bits per pixel, one plane, runs that never cross a row, palette at the end.
#include "tools/make-assets/pcx_writer.h"

#include <stdexcept>

namespace assetgen {
namespace {

constexpr int headerBytes = 128;
constexpr int longestRun = 63;
constexpr uint8_t runFlag = 0xC0;
constexpr uint8_t paletteMarker = 12;

void putWord(std::vector<uint8_t>& out, size_t offset, int value) {
  out[offset] = static_cast<uint8_t>(value & 0xFF);
  out[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

std::vector<uint8_t> header(int widthPx, int heightPx) {
  std::vector<uint8_t> out(headerBytes, 0);
  out[0] = 10;  // manufacturer: ZSoft
  out[1] = 5;   // version 5: 256-colour palette at the end
  out[2] = 1;   // run-length encoding
  out[3] = 8;   // bits per pixel per plane
  putWord(out, 4, 0);
  putWord(out, 6, 0);
  putWord(out, 8, widthPx - 1);
  putWord(out, 10, heightPx - 1);
  putWord(out, 12, widthPx);  // resolution fields: the screen size, as paint programs wrote it
  putWord(out, 14, heightPx);
  out[65] = 1;                // planes
  putWord(out, 66, widthPx);  // bytes per line (even for 320)
  putWord(out, 68, 1);        // palette type: colour
  putWord(out, 70, widthPx);  // screen size
  putWord(out, 72, heightPx);
  return out;
}

void encodeRow(std::vector<uint8_t>& out, const uint8_t* row, int widthPx) {
  int x = 0;
  while (x < widthPx) {
    const uint8_t colour = row[x];
    int run = 1;
    while (x + run < widthPx && run < longestRun && row[x + run] == colour) ++run;
    // A lone byte below the run flag stands for itself; anything else needs a run header.
    if (run > 1 || colour >= runFlag) out.push_back(static_cast<uint8_t>(runFlag | run));
    out.push_back(colour);
    x += run;
  }
}

}  // namespace

std::vector<uint8_t> encodePcx(const IndexedPicture& picture) {
  if (picture.widthPx <= 0 || picture.heightPx <= 0 || picture.widthPx % 2 != 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.widthPx) * picture.heightPx) {
    throw std::invalid_argument("PCX picture needs an even width and one index per pixel");
  }
  std::vector<uint8_t> out = header(picture.widthPx, picture.heightPx);
  for (int y = 0; y < picture.heightPx; ++y) {
    encodeRow(out, picture.pixels.data() + static_cast<size_t>(y) * picture.widthPx,
              picture.widthPx);
  }
  out.push_back(paletteMarker);
  for (const PaletteEntry& entry : picture.palette) {
    out.push_back(entry.red);
    out.push_back(entry.green);
    out.push_back(entry.blue);
  }
  return out;
}

}  // namespace assetgen
