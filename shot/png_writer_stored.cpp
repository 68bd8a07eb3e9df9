// Writes a kept frame as an indexed-colour PNG where no PNG library is at hand (the web build):
// the picture's bytes go into the file uncompressed, in deflate's stored blocks.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "shot/shot_png.h"

namespace host {
namespace {

// The CRC-32 that closes every PNG chunk.
uint32_t crc32Of(const uint8_t* bytes, size_t count, uint32_t crc = 0xFFFFFFFFu) {
  // Entry n holds what eight shift steps make of the byte n, so the loop below needs one lookup a
  // byte. The table is built once, on the first call.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> made{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      made[n] = c;
    }
    return made;
  }();
  for (size_t i = 0; i < count; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  // Returned without the final inversion, which appendChunk applies.
  return crc;
}

// Highest byte first, as PNG wants its numbers: 320 becomes 00 00 01 40.
void appendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// `type` must point to at least four characters. The length counts the data alone, while the CRC
// covers type and data but not the length.
void appendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  appendBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  appendBigEndian(out, crc32Of(out.data() + typeAt, out.size() - typeAt) ^ 0xFFFFFFFFu);
}

// The zlib stream of `raw` in stored blocks, with its Adler-32.
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out{0x78, 0x01};
  constexpr size_t largestBlock = 65535;
  size_t at = 0;
  // The body runs once even for empty input, since the stream needs a final block. 70000 bytes
  // make a block of 65535 marked 0 and one of 4465 marked 1.
  do {
    const size_t length = std::min(largestBlock, raw.size() - at);
    const bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);
    // The 16-bit length goes low byte first, then its complement: 4465 (1171h) gives 71 11 8E EE.
    out.push_back(static_cast<uint8_t>(length));
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(~length));
    out.push_back(static_cast<uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < raw.size());
  // The checksum runs over the raw bytes only, not the block headers. Reducing at every step keeps
  // both sums far below 32 bits.
  uint32_t a = 1;
  uint32_t b = 0;
  for (const uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  // Unlike the block lengths, this goes highest byte first.
  appendBigEndian(out, b << 16 | a);
  return out;
}

}  // namespace

void writeShotPng(const std::filesystem::path& path, const ShotFrame& frame) {
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  appendBigEndian(header, static_cast<uint32_t>(frame.width));
  appendBigEndian(header, static_cast<uint32_t>(frame.height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits a pixel, palette, no interlace
  appendChunk(png, "IHDR", header);
  const auto paletteSize = static_cast<size_t>(shotPaletteSize(frame));
  appendChunk(png, "PLTE",
              std::vector<uint8_t>(
                  frame.paletteRgb.begin(),
                  frame.paletteRgb.begin() + static_cast<std::ptrdiff_t>(paletteSize * 3)));
  // Each row starts with filter type 0: its bytes as they are.
  const auto width = static_cast<size_t>(frame.width);
  // A 320 by 200 frame gives 321 * 200 = 64200 bytes, which fit in one stored block.
  std::vector<uint8_t> raw;
  raw.reserve((width + 1) * static_cast<size_t>(frame.height));
  for (size_t y = 0; y < static_cast<size_t>(frame.height); ++y) {
    raw.push_back(0);
    const auto row = frame.pixels.begin() + static_cast<std::ptrdiff_t>(y * width);
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(width));
  }
  // The palette has to come before the picture data, and IEND last.
  appendChunk(png, "IDAT", storedZlib(raw));
  appendChunk(png, "IEND", {});

  const std::string shown = path.string();
  std::ofstream file(path, std::ios::binary);
  if (file)
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes what is still buffered, so a late write failure also reaches the test below.
  if (file) file.close();
  if (!file) throw Stop{1, "cannot write shot '" + shown + "': " + std::strerror(errno)};
}

}  // namespace host
