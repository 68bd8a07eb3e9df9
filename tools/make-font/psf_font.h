// Reading of PC console fonts in the PSF1 and PSF2 formats, with their Unicode tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace fontgen {

// A font file that is missing, unreadable or not a well-formed PSF font.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A bitmap font: equal-sized glyphs, each row padded to whole bytes with the leftmost pixel in
// bit 7.
struct PsfFont {
  // Glyph width in pixels.
  int widthPixels = 0;
  // Glyph height in pixels (rows per glyph).
  int heightPixels = 0;
  // Bytes that hold one row of a glyph.
  int bytesPerRow = 0;
  // The bitmaps, heightPixels * bytesPerRow bytes each, in the file's order.
  std::vector<std::vector<uint8_t>> glyphs;
  // The glyph index that shows each single code point named in the Unicode table (first one wins).
  std::unordered_map<char32_t, size_t> glyphForCodePoint;
};

// Parses a whole PSF1 or PSF2 file held in memory; throws FontError if it is malformed or has no
// Unicode table.
PsfFont parsePsf(std::span<const uint8_t> fileBytes);

// The contents of a file, gunzipped if it is gzip-compressed; throws FontError if it cannot be
// read.
std::vector<uint8_t> readGzipFile(const std::string& path);

}  // namespace fontgen
