// Tests of the PSF font reader and the code-page glyph selection behind the VGA font.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "testkit/child_process.h"
#include "tools/make-font/code_page_glyphs.h"
#include "tools/make-font/psf_font.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Shifts the value down a byte at a time, so the least significant byte comes first whatever the
// host's own byte order: 40 becomes 0x28, 0, 0, 0.
void appendLittleEndian32(Bytes& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Glyph `index` of the test fonts: every row holds the same byte, `index + 1`.
Bytes testGlyph(size_t index, int heightPixels) {
  // The fill tells neighbouring glyphs apart and is nonzero for every index up to 254, so those
  // never look blank. Index 255 wraps to 0 in the cast.
  return Bytes(static_cast<size_t>(heightPixels), static_cast<uint8_t>(index + 1));
}

// A 256-glyph PSF1 font whose table gives glyph i the 16-bit values tableEntries[i].
Bytes psf1Font(int heightPixels, const std::vector<std::vector<uint16_t>>& tableEntries) {
  // Two magic bytes, a mode byte whose bit 0x02 announces the Unicode table, and the height, which
  // is also the bytes per glyph because a row is one byte. The malformed cases patch the mode at
  // offset 2 and the height at offset 3.
  Bytes bytes = {0x36, 0x04, 0x02, static_cast<uint8_t>(heightPixels)};
  for (size_t glyph = 0; glyph < 256; ++glyph) {
    const auto rows = testGlyph(glyph, heightPixels);
    bytes.insert(bytes.end(), rows.begin(), rows.end());
  }
  for (size_t glyph = 0; glyph < 256; ++glyph) {
    // The table needs an entry for each of the 256 glyphs, so a glyph past the given ones gets an
    // empty entry, just the end mark 0xFFFF.
    std::vector<uint16_t> entry =
        glyph < tableEntries.size() ? tableEntries[glyph] : std::vector<uint16_t>{};
    entry.push_back(0xFFFF);
    for (const uint16_t value : entry) {
      bytes.push_back(static_cast<uint8_t>(value));
      bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
  }
  return bytes;
}

// A PSF2 font of 8x8 glyphs, one per table entry (raw UTF-8 bytes, 0xFF added), whose header is
// padded to `headerBytes`.
Bytes psf2Font(const std::vector<Bytes>& tableEntries, uint32_t headerBytes = 32) {
  Bytes bytes = {0x72, 0xB5, 0x4A, 0x86};
  // Seven fields after the magic: version at offset 4, header size at 8, flags at 12 (1 announces
  // the table), glyph count at 16, bytes per glyph at 20, height at 24 and width at 28. The
  // malformed cases patch bytes by these offsets, so the order must stay.
  for (const uint32_t field :
       {0u, headerBytes, 1u, static_cast<uint32_t>(tableEntries.size()), 8u, 8u, 8u}) {
    appendLittleEndian32(bytes, field);
  }
  // The padding is not zero, so a reader that took the glyphs from byte 32 regardless of the
  // header size would find 0xEE rows. A size below 32 would cut off the fields just written.
  bytes.resize(headerBytes, 0xEE);
  for (size_t glyph = 0; glyph < tableEntries.size(); ++glyph) {
    const auto rows = testGlyph(glyph, 8);
    bytes.insert(bytes.end(), rows.begin(), rows.end());
  }
  for (const auto& entry : tableEntries) {
    bytes.insert(bytes.end(), entry.begin(), entry.end());
    bytes.push_back(0xFF);
  }
  return bytes;
}

std::array<char32_t, 256> cp437CodePoints() {
  std::array<char32_t, 256> codePoints{};
  for (size_t code = 0; code < codePoints.size(); ++code) {
    codePoints[code] = codepage::cp437ToUnicode(static_cast<uint8_t>(code));
  }
  return codePoints;
}

// A file in the temporary directory, removed when the test ends.
class TemporaryFile {
 public:
  // Only builds the path and creates nothing. The process id keeps test processes running at once
  // apart; within one process each live object needs its own name.
  explicit TemporaryFile(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("font_test_" + std::to_string(testing_support::currentProcessId()) + "_" + name)) {}
  ~TemporaryFile() { std::filesystem::remove(path_); }
  // A copy would remove the file while the other object still used it.
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

TEST(FontPsf, Psf1TableMapsSingleCodePointsAndSkipsSequences) {
  // In glyph 1's entry 0xFFFE starts a sequence, so B with its combining accent is one combination
  // and maps neither code point. Glyph 3 claims A again.
  const auto font =
      fontgen::parsePsf(psf1Font(8, {{}, {U'A', 0xFFFE, U'B', 0x0301}, {0x2666, 0x25C6}, {U'A'}}));
  EXPECT_EQ(font.widthPixels, 8);
  EXPECT_EQ(font.heightPixels, 8);
  ASSERT_EQ(font.glyphs.size(), 256u);
  EXPECT_EQ(font.glyphs[200], testGlyph(200, 8));
  EXPECT_EQ(font.glyphForCodePoint.at(U'A'), 1u) << "the first glyph for a character wins";
  EXPECT_FALSE(font.glyphForCodePoint.contains(U'B')) << "B only starts a sequence";
  EXPECT_EQ(font.glyphForCodePoint.at(0x2666), 2u);
  EXPECT_EQ(font.glyphForCodePoint.at(0x25C6), 2u);
  // A, 0x2666 and 0x25C6; neither the sequence's members nor the second A add an entry.
  EXPECT_EQ(font.glyphForCodePoint.size(), 3u);
}

TEST(FontPsf, Psf2TableDecodesUtf8AndHonoursTheHeaderSize) {
  // In this table 0xFE starts a sequence and 0xFF ends the entry. The third entry needs a code
  // point above 16 bits and then a plain letter, so decoding must pick up again right after a
  // four-byte character.
  const auto font = fontgen::parsePsf(psf2Font({{0xC3, 0xA4},                               // ä
                                                {0xE2, 0x97, 0x86, 0xFE, 'A', 0xCC, 0x81},  // ◆
                                                {0xF0, 0x9F, 0x98, 0x80, 'z'}},
                                               40));
  ASSERT_EQ(font.glyphs.size(), 3u);
  EXPECT_EQ(font.glyphs[0], testGlyph(0, 8)) << "glyphs start after the padded header";
  EXPECT_EQ(font.glyphForCodePoint.at(0x00E4), 0u);
  EXPECT_EQ(font.glyphForCodePoint.at(0x25C6), 1u);
  EXPECT_FALSE(font.glyphForCodePoint.contains(U'A'));
  EXPECT_EQ(font.glyphForCodePoint.at(0x1F600), 2u);
  EXPECT_EQ(font.glyphForCodePoint.at(U'z'), 2u);
}

TEST(FontPsf, MalformedFontsAreRejected) {
  // Both fonts must parse unchanged, or a throw below would not show that the altered byte or
  // length caused it.
  const Bytes goodPsf1 = psf1Font(8, {{U'A'}});
  const Bytes goodPsf2 = psf2Font({{'A'}, {'B'}});
  ASSERT_NO_THROW(fontgen::parsePsf(goodPsf1));
  ASSERT_NO_THROW(fontgen::parsePsf(goodPsf2));
  auto withByte = [](Bytes bytes, size_t at, uint8_t value) {
    bytes[at] = value;
    return bytes;
  };
  auto truncated = [](const Bytes& bytes, size_t lengthBytes) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(lengthBytes));
  };
  // Most cases break one thing in a good font. The absurd count becomes 0x80000002: times 8 bytes
  // that is 0x400000010, which cut to 32 bits is 16, just the size of the two real glyphs, so the
  // product needs a wider type or an earlier limit.
  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"empty file", {}},
      {"no magic number", {'h', 'e', 'l', 'l', 'o', '!'}},
      {"PSF1 header cut short", {0x36, 0x04, 0x02}},
      {"PSF1 glyph height 0", withByte(goodPsf1, 3, 0)},
      {"PSF1 without Unicode table", withByte(goodPsf1, 2, 0x00)},
      {"PSF1 glyphs cut short", truncated(goodPsf1, 4 + 100 * 8)},
      {"PSF1 table missing its last end mark", truncated(goodPsf1, goodPsf1.size() - 2)},
      {"PSF1 table ending in half a value", truncated(goodPsf1, goodPsf1.size() - 1)},
      {"PSF1 announcing 512 glyphs it lacks", withByte(goodPsf1, 2, 0x03)},
      {"PSF2 header cut short", truncated(goodPsf2, 20)},
      {"PSF2 header size past the end", withByte(goodPsf2, 9, 0x10)},
      {"PSF2 header size below 32", withByte(goodPsf2, 8, 16)},
      {"PSF2 without Unicode table", withByte(goodPsf2, 12, 0)},
      {"PSF2 bytes per glyph not matching the size", withByte(goodPsf2, 20, 9)},
      {"PSF2 zero width", withByte(goodPsf2, 28, 0)},
      {"PSF2 absurd glyph count", withByte(goodPsf2, 19, 0x80)},
      {"PSF2 glyphs cut short", withByte(goodPsf2, 16, 200)},
      {"PSF2 table entry missing", truncated(goodPsf2, goodPsf2.size() - 1)},
      {"PSF2 table with a broken UTF-8 sequence", psf2Font({{0xC3, 0x28}})},
      {"PSF2 table with an overlong UTF-8 sequence", psf2Font({{0xC0, 0x80}})},
      {"PSF2 table with a UTF-8 sequence cut by the end mark", psf2Font({{0xE2, 0x97}})},
      {"PSF2 table with a surrogate", psf2Font({{0xED, 0xA0, 0x80}})},
  };
  for (const auto& malformed : cases) {
    EXPECT_THROW(fontgen::parsePsf(malformed.file), fontgen::FontError) << malformed.what;
  }
}

TEST(FontPsf, CodesGetTheirCharactersGlyphOrTheFallbackBox) {
  // Glyph 3 is the font's space and glyph 4 its no-break space, both deliberately not blank.
  const auto font =
      fontgen::parsePsf(psf1Font(8, {{}, {U'A'}, {0x25B6}, {U' '}, {0x00A0}, {0x00E4}}));
  const auto glyphs = fontgen::selectCodePageGlyphs(font, cp437CodePoints(), 8);
  EXPECT_EQ(glyphs.glyphRows['A'], testGlyph(1, 8));
  EXPECT_EQ(glyphs.glyphRows[0x84], testGlyph(5, 8)) << "ä";
  // Code page 437 has U+25BA here, while the font offers only U+25B6, which is accepted in its
  // place.
  EXPECT_EQ(glyphs.glyphRows[16], testGlyph(2, 8)) << "the pointer drawn as the triangle";
  const Bytes blank(8, 0);
  // Codes 0, 32 and 255 come out blank even though the font draws its space with rows of 4 and its
  // no-break space with rows of 5.
  for (const int code : {0, 32, 255}) EXPECT_EQ(glyphs.glyphRows[code], blank) << code;
  const auto fallback = fontgen::fallbackGlyph(8);
  EXPECT_NE(fallback, blank);
  EXPECT_EQ(glyphs.glyphRows['B'], fallback);
  EXPECT_TRUE(glyphs.stretchedCodes.empty());
  // Six codes need no fallback: A, 0x84 and 16 from the font, and the blank 0, 32 and 255. That is
  // why the list runs from 1 to 254.
  ASSERT_EQ(glyphs.fallbackCodes.size(), 256u - 6u);
  EXPECT_EQ(glyphs.fallbackCodes.front(), 1);
  EXPECT_EQ(glyphs.fallbackCodes.back(), 254);
  EXPECT_TRUE(std::is_sorted(glyphs.fallbackCodes.begin(), glyphs.fallbackCodes.end()));
}

TEST(FontPsf, HalfHeightFontFillsGapsWithDoubledRows) {
  const auto tallFont = fontgen::parsePsf(psf1Font(16, {{}, {U'A'}}));
  auto halfFont = fontgen::parsePsf(psf1Font(8, {{}, {U'A'}, {0x2665}}));
  // Eight different rows, since a uniform test glyph would not show whether each row is doubled in
  // place and in order.
  halfFont.glyphs[2] = {1, 2, 3, 4, 5, 6, 7, 8};
  const auto glyphs = fontgen::selectCodePageGlyphs(tallFont, cp437CodePoints(), 16, &halfFont);
  EXPECT_EQ(glyphs.glyphRows[3], (Bytes{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8})) << "♥";
  EXPECT_EQ(glyphs.glyphRows['A'], testGlyph(1, 16)) << "the font's own glyph comes first";
  // The half-height font has an A too, and its doubled rows would equal the tall glyph's; A's
  // absence from this list shows that the tall one was taken.
  EXPECT_EQ(glyphs.stretchedCodes, (std::vector<uint8_t>{3}));
  EXPECT_EQ(glyphs.glyphRows['B'], fontgen::fallbackGlyph(16));
}

TEST(FontPsf, FontsOfTheWrongCellSizeAreRejected) {
  const auto smallFont = fontgen::parsePsf(psf1Font(8, {}));
  const auto tallFont = fontgen::parsePsf(psf1Font(16, {}));
  const auto codePoints = cp437CodePoints();
  EXPECT_THROW(fontgen::selectCodePageGlyphs(smallFont, codePoints, 16), fontgen::FontError);
  // The first font fits the 16-pixel cell, so the throw comes from the second, which must be 8
  // pixels high.
  EXPECT_THROW(fontgen::selectCodePageGlyphs(tallFont, codePoints, 16, &tallFont),
               fontgen::FontError);
  auto wideFont = fontgen::parsePsf(psf2Font({{'A'}}));
  // Set after parsing, because a header claiming 9 pixels would need two bytes per row and be
  // rejected by the parser before the selection saw it. The height still fits, leaving only the
  // width wrong.
  wideFont.widthPixels = 9;
  EXPECT_THROW(fontgen::selectCodePageGlyphs(wideFont, codePoints, 8), fontgen::FontError);
}

TEST(FontPsf, GzipFilesAreReadWholeAndFaultsReported) {
  const TemporaryFile compressed("font.psf.gz");
  const Bytes contents = psf2Font({{'A'}, {0xC3, 0xA4}});
  {
    // The inner block closes the stream before the file is read back; until then zlib may hold
    // data in its buffers and the gzip trailer is unwritten.
    const std::unique_ptr<gzFile_s, decltype(&gzclose)> out(gzopen(compressed.path().c_str(), "wb"),
                                                            &gzclose);
    ASSERT_TRUE(out);
    ASSERT_EQ(gzwrite(out.get(), contents.data(), static_cast<unsigned>(contents.size())),
              static_cast<int>(contents.size()));
  }
  EXPECT_EQ(fontgen::readGzipFile(compressed.path()), contents);

  const TemporaryFile cut("cut.psf.gz");
  {
    std::ifstream in(compressed.path(), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Half the compressed bytes leave a valid gzip start with no trailer, so the reader must
    // notice the early end and not return what it had unpacked. The temporary stream closes at the
    // end of this statement.
    std::ofstream(cut.path(), std::ios::binary) << whole.substr(0, whole.size() / 2);
  }
  EXPECT_THROW(fontgen::readGzipFile(cut.path()), fontgen::FontError);
  EXPECT_THROW(fontgen::readGzipFile("/nonexistent/font.psf.gz"), fontgen::FontError);
  // On Linux a directory can be opened for reading and only the read fails, so this covers a read
  // error where the path above covers a failed open.
  EXPECT_THROW(fontgen::readGzipFile(std::filesystem::temp_directory_path().string()),
               fontgen::FontError);
}

}  // namespace
