// Printing text: opaque glyph cells, wrapping, the text window's scroll and the transcript.
#include <gtest/gtest.h>

#include <string>

#include "fake_host.h"
#include "machine/vga_font.h"
#include "platform/screen.h"
#include "platform/text.h"

namespace {

// The text grid of one graphics mode.
struct Grid {
  // Rows and columns count characters, cellHeight counts pixels. windowLastRow is the last row
  // that scrolls, one above the bottom row.
  int mode, rows, columns, cellHeight, windowLastRow;
};

// 80 columns of 8 pixels and 30 rows of 16 make 640 by 480; in mode 13, 40 by 25 cells of 8 by 8
// make 320 by 200.
constexpr Grid mode12{12, 30, 80, 16, 29};
constexpr Grid mode13{13, 25, 40, 8, 24};

// One byte holds the eight pixels of a glyph line. The cell height alone picks the font.
uint8_t glyphRow(const Grid& grid, uint8_t code, int line) {
  return grid.cellHeight == 16 ? machine::vgaFont8x16[code][line] : machine::vgaFont8x8[code][line];
}

// Whether the cell at (row, column) shows `code` in `colour` on colour 0.
::testing::AssertionResult cellShows(const Grid& grid, int row, int column, uint8_t code,
                                     int colour) {
  const machine::Vga& vga = theMachine().vga();
  for (int line = 0; line < grid.cellHeight; ++line) {
    for (int px = 0; px < 8; ++px) {
      // The highest bit is the leftmost pixel, so px 0 tests bit 7. Unset bits must show colour 0,
      // which is what makes the cell opaque.
      const int want = (glyphRow(grid, code, line) >> (7 - px) & 1) ? colour : 0;
      // Text positions count from 1 and pixels from 0, hence the subtractions.
      const int got = vga.pixel((column - 1) * 8 + px, (row - 1) * grid.cellHeight + line);
      if (got != want) {
        return ::testing::AssertionFailure() << "cell " << row << "," << column << " line " << line
                                             << " pixel " << px << ": " << got << " not " << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(PrintText, DrawsOpaqueCellsAndMovesTheCursor) {
  for (const Grid& grid : {mode12, mode13}) {
    AttachedMachine m;
    setScreenMode(grid.mode);
    // A background other than 0, so that a glyph drawn without its own background would be
    // noticed.
    fillBox(0, 0, 319, 199, 9);
    setTextCursor(3, 4);
    setTextColour(14);
    printText("A\xDB", false);  // a letter and the full block
    EXPECT_TRUE(cellShows(grid, 3, 4, 'A', 14));
    EXPECT_TRUE(cellShows(grid, 3, 5, 0xDB, 14));
    // x 40 is the first pixel of column 6, just right of the two printed cells.
    EXPECT_EQ(m.machine.vga().pixel(5 * 8, 2 * grid.cellHeight), 9);  // the next cell untouched
    EXPECT_EQ(textRow(), 3);
    EXPECT_EQ(textColumn(), 6);
    printText("", true);
    EXPECT_EQ(textRow(), 4);
    EXPECT_EQ(textColumn(), 1);
  }
}

TEST(PrintText, WrapsAfterTheLastColumn) {
  for (const Grid& grid : {mode12, mode13}) {
    AttachedMachine m;
    setScreenMode(grid.mode);
    // Starts one before the last column: a and b fill the row, c goes to the next.
    setTextCursor(5, grid.columns - 1);
    printText("abc", false);
    EXPECT_TRUE(cellShows(grid, 5, grid.columns, 'b', 15));
    EXPECT_TRUE(cellShows(grid, 6, 1, 'c', 15));
    EXPECT_EQ(textRow(), 6);
    EXPECT_EQ(textColumn(), 2);
  }
}

TEST(PrintText, LineEndOnTheWindowsLastRowScrollsTheWindow) {
  for (const Grid& grid : {mode12, mode13}) {
    AttachedMachine m;
    setScreenMode(grid.mode);
    for (int row = 1; row <= grid.rows; ++row) {
      setTextCursor(row, 1);
      // Marks each row with its own letter, B in row 1, C in row 2, so that a moved row can be
      // recognised.
      printText(std::string(1, static_cast<char>('A' + row)), false);
    }
    // Column 3 leaves the row's mark in column 1 intact.
    setTextCursor(grid.windowLastRow, 3);
    printText("z", true);
    for (int row = 1; row < grid.windowLastRow; ++row) {
      // After one scroll each row shows the mark of the row below it: row 1 now has C.
      EXPECT_TRUE(cellShows(grid, row, 1, static_cast<uint8_t>('A' + row + 1), 15));
    }
    EXPECT_TRUE(cellShows(grid, grid.windowLastRow - 1, 3, 'z', 15));  // moved up with its row
    EXPECT_TRUE(cellShows(grid, grid.windowLastRow, 1, ' ', 15));      // the new row is blank
    // The bottom row lies outside the window and keeps its mark.
    EXPECT_TRUE(cellShows(grid, grid.rows, 1, static_cast<uint8_t>('A' + grid.rows), 15));
    EXPECT_EQ(textRow(), grid.windowLastRow);
    EXPECT_EQ(textColumn(), 1);

    // The row below the window prints in place; its line end scrolls the window once more.
    setTextCursor(grid.rows, 5);
    printText("y", true);
    EXPECT_TRUE(cellShows(grid, grid.rows, 5, 'y', 15));
    EXPECT_TRUE(cellShows(grid, grid.windowLastRow - 2, 3, 'z', 15));
    EXPECT_EQ(textRow(), grid.windowLastRow);
    EXPECT_EQ(textColumn(), 1);
  }
}

TEST(PrintText, ReportsEachTextOnceWhereItBegan) {
  AttachedMachine m;
  setScreenMode(12);
  setTextCursor(2, 79);
  setTextColour(12);
  printText("wrap", true);
  printText("", true);
  printNumber(-1.5f, false);
  ASSERT_EQ(m.host.printed.size(), 2u);
  EXPECT_EQ(m.host.printed[0].row, 2);
  EXPECT_EQ(m.host.printed[0].column, 79);
  EXPECT_EQ(m.host.printed[0].colour, 12);
  EXPECT_EQ(m.host.printed[0].text, "wrap");
  // The w and r fill columns 79 and 80 of row 2, a and p wrap to row 3, and the line end leads to
  // row 4. The empty print moves on to row 5 without being reported, so the number is the second
  // entry.
  EXPECT_EQ(m.host.printed[1].row, 5);
  EXPECT_EQ(m.host.printed[1].column, 1);
  EXPECT_EQ(m.host.printed[1].text, "-1.5 ");
}

TEST(PrintText, InTextModeOnlyMovesTheCursorAndReports) {
  AttachedMachine m;
  setTextCursor(24, 79);
  printText("abc", true);
  EXPECT_EQ(textRow(), 24);  // wrapped on the window's last row: scrolled, twice
  EXPECT_EQ(textColumn(), 1);
  // The wrap does not split the report: the text arrives whole, and once.
  ASSERT_EQ(m.host.printed.size(), 1u);
  EXPECT_EQ(m.host.printed[0].text, "abc");
}

TEST(Cp437Literal, ConvertsUtf8) {
  // The expected text is split because a hex escape takes every hex digit that follows, so an e
  // directly after \xE1 would become part of it.
  EXPECT_EQ("Grüße"_cp437,
            "Gr\x81\xE1"
            "e");
  EXPECT_EQ("█"_cp437, "\xDB");
}

}  // namespace
