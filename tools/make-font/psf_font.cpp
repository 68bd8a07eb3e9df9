// PSF1 and PSF2 font parsing and the gzip file reader used by the font generator.
#include "tools/make-font/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace fontgen {
namespace {

// Turns the bytes of a PSF font into glyph bitmaps and a map from code points to glyph indexes.
// The magic number picks the PSF1 or PSF2 parser, which checks the header, copies the bitmaps and
// then reads the Unicode table behind them. That order matters: the table readers take the number
// of entries from the glyphs already stored, and the bitmap check proves that the table's offset
// lies within the file. Malformed input ends in a FontError. Reading and unpacking a file is a
// separate step that yields the bytes to parse.
constexpr std::array<uint8_t, 2> psf1Magic = {0x36, 0x04};
constexpr std::array<uint8_t, 4> psf2Magic = {0x72, 0xB5, 0x4A, 0x86};
constexpr size_t psf1HeaderBytes = 4;
constexpr size_t psf2HeaderBytes = 32;
constexpr uint8_t psf1Mode512Glyphs = 0x01;
constexpr uint8_t psf1ModeHasTable = 0x02;
constexpr uint8_t psf1ModeHasSequences = 0x04;
constexpr uint32_t psf2FlagHasTable = 0x01;
constexpr uint16_t psf1EntryEnd = 0xFFFF;
constexpr uint16_t psf1SequenceStart = 0xFFFE;
constexpr uint8_t psf2EntryEnd = 0xFF;
constexpr uint8_t psf2SequenceStart = 0xFE;
// Far above any console font; it keeps a corrupt header from asking for gigabytes.
constexpr uint32_t maxGlyphDimensionPixels = 256;
constexpr uint32_t maxGlyphCount = 65536;
constexpr size_t maxFileBytes = 64 * 1024 * 1024;

// The caller must make sure that four bytes exist at `at`. Widening each byte before shifting
// keeps the top one out of a signed int's sign bit.
uint32_t readLittleEndian32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

bool startsWith(std::span<const uint8_t> bytes, std::span<const uint8_t> magic) {
  // The size test comes first because std::equal would read past the end of a shorter file.
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// Copies `count` glyphs of `glyphBytes` each starting at `at`, failing if the file ends first.
void readGlyphs(std::span<const uint8_t> fileBytes, size_t at, uint32_t count, size_t glyphBytes,
                PsfFont& font) {
  // Checked before anything is reserved, so a header that announces more glyphs than the file
  // holds costs no memory.
  const uint64_t endAt = at + static_cast<uint64_t>(count) * glyphBytes;
  if (endAt > fileBytes.size()) {
    throw FontError("the file ends inside its glyph bitmaps (" + std::to_string(count) +
                    " glyphs of " + std::to_string(glyphBytes) + " bytes announced)");
  }
  font.glyphs.reserve(count);
  for (uint32_t glyph = 0; glyph < count; ++glyph) {
    const auto start = fileBytes.begin() + static_cast<std::ptrdiff_t>(at + glyph * glyphBytes);
    font.glyphs.emplace_back(start, start + static_cast<std::ptrdiff_t>(glyphBytes));
  }
}

void mapCodePoint(PsfFont& font, char32_t codePoint, size_t glyph) {
  // try_emplace leaves an existing entry alone, so the lowest glyph index naming a code point
  // keeps it.
  font.glyphForCodePoint.try_emplace(codePoint, glyph);
}

// Reads the PSF1 table: per glyph, 16-bit code points up to 0xFFFF; after 0xFFFE come sequences.
void readPsf1Table(std::span<const uint8_t> table, PsfFont& font) {
  size_t at = 0;
  for (size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
    bool inSequences = false;
    while (true) {
      // A table without its last end mark fails here instead of being read past its end.
      if (at + 2 > table.size()) {
        throw FontError("the Unicode table ends inside the entry of glyph " +
                        std::to_string(glyph));
      }
      const auto value = static_cast<uint16_t>(table[at] | table[at + 1] << 8);
      at += 2;
      if (value == psf1EntryEnd) break;
      if (value == psf1SequenceStart) {
        // Stays set until the entry ends. Sequences are read past but not stored, since the map
        // holds single code points only.
        inSequences = true;
      } else if (!inSequences) {
        mapCodePoint(font, value, glyph);
      }
    }
  }
}

// Decodes one UTF-8 character at `at`, moving past it; nullopt if the bytes there are not UTF-8.
std::optional<char32_t> decodeUtf8(std::span<const uint8_t> bytes, size_t& at) {
  // The caller must make sure that `at` is inside `bytes`. It moves only on success, so after a
  // failure it still points at the lead byte, which the error message reports.
  const uint8_t lead = bytes[at];
  int continuationBytes = 0;
  char32_t value = 0;
  // The least value that needs this many bytes. It rejects overlong forms: C1 81 would decode to
  // 0x41, below 0x80.
  char32_t smallest = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    continuationBytes = 1, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    continuationBytes = 2, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    continuationBytes = 3, value = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  // The last continuation byte sits at at + continuationBytes, so that index must exist.
  if (at + continuationBytes >= bytes.size()) return std::nullopt;
  for (int i = 1; i <= continuationBytes; ++i) {
    const uint8_t next = bytes[at + i];
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each step adds six bits: E2 96 BA goes from 0x2 to 0x96 to 0x25BA.
    value = value << 6 | (next & 0x3F);
  }
  // Besides overlong forms this refuses values beyond Unicode's range and the surrogates, which
  // are not characters.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  at += continuationBytes + 1;
  return value;
}

// Reads the PSF2 table: per glyph, UTF-8 characters up to 0xFF; after 0xFE come sequences.
void readPsf2Table(std::span<const uint8_t> table, PsfFont& font) {
  size_t at = 0;
  for (size_t glyph = 0; glyph < font.glyphs.size(); ++glyph) {
    bool inSequences = false;
    while (true) {
      if (at >= table.size()) {
        throw FontError("the Unicode table ends inside the entry of glyph " +
                        std::to_string(glyph));
      }
      // Both marks are tested before decoding. Neither byte can occur in UTF-8, so they cannot be
      // mistaken for text, and decodeUtf8 would reject them.
      if (table[at] == psf2EntryEnd) {
        ++at;
        break;
      }
      if (table[at] == psf2SequenceStart) {
        inSequences = true;
        ++at;
        continue;
      }
      const auto codePoint = decodeUtf8(table, at);
      if (!codePoint) {
        throw FontError("the Unicode table holds a byte that is not UTF-8 at offset " +
                        std::to_string(at) + " (entry of glyph " + std::to_string(glyph) + ")");
      }
      if (!inSequences) mapCodePoint(font, *codePoint, glyph);
    }
  }
}

PsfFont parsePsf1(std::span<const uint8_t> fileBytes) {
  if (fileBytes.size() < psf1HeaderBytes) throw FontError("the file ends inside its PSF1 header");
  const uint8_t mode = fileBytes[2];
  // PSF1 glyphs are 8 pixels wide, one byte per row, so this byte is both the glyph's size and its
  // height.
  const uint8_t glyphBytes = fileBytes[3];
  if (glyphBytes == 0) throw FontError("the PSF1 header gives a glyph height of 0");
  // Either flag is enough to show that a table follows the bitmaps.
  if ((mode & (psf1ModeHasTable | psf1ModeHasSequences)) == 0) {
    throw FontError("the font has no Unicode table");
  }
  PsfFont font;
  font.widthPixels = 8;
  font.heightPixels = glyphBytes;
  font.bytesPerRow = 1;
  const uint32_t glyphCount = (mode & psf1Mode512Glyphs) ? 512 : 256;
  readGlyphs(fileBytes, psf1HeaderBytes, glyphCount, glyphBytes, font);
  // For 256 glyphs of 16 bytes the table starts at 4 + 4096 = 4100. It may start right at the
  // file's end, and then the reader reports it as cut short.
  readPsf1Table(fileBytes.subspan(psf1HeaderBytes + glyphCount * glyphBytes), font);
  return font;
}

PsfFont parsePsf2(std::span<const uint8_t> fileBytes) {
  if (fileBytes.size() < psf2HeaderBytes) throw FontError("the file ends inside its PSF2 header");
  const uint32_t headerBytes = readLittleEndian32(fileBytes, 8);
  const uint32_t flags = readLittleEndian32(fileBytes, 12);
  const uint32_t glyphCount = readLittleEndian32(fileBytes, 16);
  const uint32_t glyphBytes = readLittleEndian32(fileBytes, 20);
  const uint32_t heightPixels = readLittleEndian32(fileBytes, 24);
  const uint32_t widthPixels = readLittleEndian32(fileBytes, 28);
  // A header longer than 32 bytes is accepted, and its extra bytes are skipped because the glyphs
  // are read from `headerBytes` on.
  if (headerBytes < psf2HeaderBytes || headerBytes > fileBytes.size()) {
    throw FontError("the PSF2 header gives an impossible header size of " +
                    std::to_string(headerBytes) + " bytes");
  }
  if (widthPixels == 0 || heightPixels == 0 || widthPixels > maxGlyphDimensionPixels ||
      heightPixels > maxGlyphDimensionPixels) {
    throw FontError("the PSF2 header gives an impossible glyph size of " +
                    std::to_string(widthPixels) + "x" + std::to_string(heightPixels));
  }
  // Rounds up to whole bytes: 12 pixels need 2. The size limits above must come first, as they
  // keep this sum and the product below from overflowing.
  const uint32_t bytesPerRow = (widthPixels + 7) / 8;
  if (glyphBytes != bytesPerRow * heightPixels) {
    throw FontError("the PSF2 header gives " + std::to_string(glyphBytes) +
                    " bytes per glyph for " + std::to_string(widthPixels) + "x" +
                    std::to_string(heightPixels) + " glyphs");
  }
  if (glyphCount == 0 || glyphCount > maxGlyphCount) {
    throw FontError("the PSF2 header gives an impossible glyph count of " +
                    std::to_string(glyphCount));
  }
  if ((flags & psf2FlagHasTable) == 0) throw FontError("the font has no Unicode table");
  PsfFont font;
  font.widthPixels = static_cast<int>(widthPixels);
  font.heightPixels = static_cast<int>(heightPixels);
  font.bytesPerRow = static_cast<int>(bytesPerRow);
  readGlyphs(fileBytes, headerBytes, glyphCount, glyphBytes, font);
  readPsf2Table(fileBytes.subspan(headerBytes + static_cast<size_t>(glyphCount) * glyphBytes),
                font);
  return font;
}

}  // namespace

PsfFont parsePsf(std::span<const uint8_t> fileBytes) {
  if (startsWith(fileBytes, psf2Magic)) return parsePsf2(fileBytes);
  if (startsWith(fileBytes, psf1Magic)) return parsePsf1(fileBytes);
  throw FontError("not a PSF font (no PSF1 or PSF2 magic number at its start)");
}

std::vector<uint8_t> readGzipFile(const std::string& path) {
  // gzopen also reads files that are not compressed, so a plain .psf works as well.
  const std::unique_ptr<gzFile_s, decltype(&gzclose)> file(gzopen(path.c_str(), "rb"), &gzclose);
  // The handle closes itself on every way out, including the throws below; a null one is not
  // passed to gzclose.
  if (!file) throw FontError("cannot open " + path + ": " + std::strerror(errno));
  std::vector<uint8_t> contents;
  std::array<uint8_t, 16384> chunk{};
  while (true) {
    const int readBytes = gzread(file.get(), chunk.data(), static_cast<unsigned>(chunk.size()));
    if (readBytes < 0) {
      int errorCode = 0;
      // The text belongs to the open file, so it is copied into the exception before the handle
      // closes.
      throw FontError("cannot read " + path + ": " + gzerror(file.get(), &errorCode));
    }
    if (readBytes == 0) {
      // A gzip stream that stops early reads as a short file; zlib only notes it as an error.
      int errorCode = Z_OK;
      gzerror(file.get(), &errorCode);
      if (errorCode == Z_BUF_ERROR) throw FontError(path + " is cut short (truncated gzip data)");
      break;
    }
    // Only the first `readBytes` bytes are new; the rest of the chunk may be left from the round
    // before.
    contents.insert(contents.end(), chunk.begin(), chunk.begin() + readBytes);
    // Counts unpacked bytes after each chunk, so a small file that expands enormously is stopped
    // at most one chunk past the limit.
    if (contents.size() > maxFileBytes) throw FontError(path + " is far too large for a font");
  }
  return contents;
}

}  // namespace fontgen
