// Tests of the embedded code-page-437 VGA font generated from the console fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <vector>

#include "machine/vga_font.h"
#include "tools/make-font/code_page_glyphs.h"

namespace {

struct FontView {
  const char* name;
  int heightPixels;
  std::vector<uint8_t> (*glyph)(int code);
};

const FontView fonts[] = {
    {"8x8", 8,
     [](int code) {
       const auto* rows = machine::vgaFont8x8[code];
       return std::vector<uint8_t>(rows, rows + 8);
     }},
    {"8x16", 16,
     [](int code) {
       const auto* rows = machine::vgaFont8x16[code];
       return std::vector<uint8_t>(rows, rows + 16);
     }},
};

bool isBlank(const std::vector<uint8_t>& rows) {
  return std::all_of(rows.begin(), rows.end(), [](uint8_t row) { return row == 0; });
}

// The number of separate runs of set pixels in a row.
int strokeCount(uint8_t row) {
  return std::popcount(static_cast<uint8_t>(row & ~(row >> 1)));
}

// Mirrors the seven drawn columns (bits 7 to 1) of a row; column 8 is the gap between letters.
uint8_t mirrorDrawnColumns(uint8_t row) {
  uint8_t mirrored = 0;
  for (int column = 0; column < 7; ++column) {
    if (row & (0x80 >> column)) mirrored |= 0x80 >> (6 - column);
  }
  return mirrored;
}

std::vector<uint8_t> setRows(const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> result;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(result), [](uint8_t r) { return r; });
  return result;
}

TEST(FontVgaFont, LetterAIsAnUprightSymmetricA) {
  for (const auto& font : fonts) {
    SCOPED_TRACE(font.name);
    const auto rows = setRows(font.glyph('A'));
    ASSERT_GE(rows.size(), 5u);
    const auto widest = *std::max_element(rows.begin(), rows.end(), [](uint8_t a, uint8_t b) {
      return std::popcount(a) < std::popcount(b);
    });
    for (const uint8_t row : rows) {
      EXPECT_EQ(mirrorDrawnColumns(row), row & 0xFE) << "row " << int(row);
      EXPECT_EQ(row & 0x01, 0) << "the eighth column keeps letters apart";
    }
    EXPECT_LT(std::popcount(rows.front()), std::popcount(widest)) << "a pointed top";
    EXPECT_EQ(strokeCount(widest), 1) << "a solid crossbar";
    EXPECT_EQ(strokeCount(rows.back()), 2) << "two legs";
  }
}

TEST(FontVgaFont, SymbolsAndGermanLettersAreRealGlyphs) {
  constexpr int diamond = 4, aUmlaut = 0x84, oUmlaut = 0x99, sharpS = 0xE1;
  for (const auto& font : fonts) {
    SCOPED_TRACE(font.name);
    const auto fallback = fontgen::fallbackGlyph(font.heightPixels);
    for (const int code : {diamond, aUmlaut, oUmlaut, sharpS}) {
      SCOPED_TRACE(code);
      EXPECT_FALSE(isBlank(font.glyph(code)));
      EXPECT_NE(font.glyph(code), fallback);
    }
    EXPECT_NE(font.glyph(aUmlaut), font.glyph('a'));
    EXPECT_NE(font.glyph(oUmlaut), font.glyph('O'));
    EXPECT_NE(font.glyph(sharpS), font.glyph('B'));
    // An umlaut's dots are two separate strokes above the letter.
    for (const int code : {aUmlaut, oUmlaut}) {
      EXPECT_EQ(strokeCount(setRows(font.glyph(code)).front()), 2) << code;
    }
  }
}

TEST(FontVgaFont, SpaceCodesAreBlank) {
  for (const auto& font : fonts) {
    for (const int code : {0, 32, 255}) {
      EXPECT_TRUE(isBlank(font.glyph(code))) << font.name << " code " << code;
    }
  }
}

// Block elements fill exact halves of the cell, so they also show the bit order of a row.
TEST(FontVgaFont, BlockElementsFillExactHalves) {
  struct BlockCase {
    int code;
    uint8_t upperRows;
    uint8_t lowerRows;
  };
  const BlockCase blocks[] = {
      {219, 0xFF, 0xFF},  // full block
      {220, 0x00, 0xFF},  // lower half
      {221, 0xF0, 0xF0},  // left half
      {222, 0x0F, 0x0F},  // right half
      {223, 0xFF, 0x00},  // upper half
  };
  for (const auto& font : fonts) {
    for (const auto& block : blocks) {
      std::vector<uint8_t> expected(font.heightPixels / 2, block.upperRows);
      expected.resize(font.heightPixels, block.lowerRows);
      EXPECT_EQ(font.glyph(block.code), expected) << font.name << " code " << block.code;
    }
  }
}

}  // namespace
