// Text drawn on the screen: the glyphs in their cells and the text window's scroll.
#include "platform/text_window.h"

#include <cstdint>

#include "machine/machine.h"
#include "machine/vga_font.h"
#include "platform/platform.h"
#include "platform/platform_state.h"

namespace {

constexpr int cellWidthPx = 8;

// One glyph row: the font's byte for `code` at pixel row `line` of the cell.
uint8_t glyphRow(const TextGrid& grid, uint8_t code, int line) {
  return grid.cellHeightPx == 16 ? machine::vgaFont8x16[code][line]
                                 : machine::vgaFont8x8[code][line];
}

// Draws a character opaquely: the glyph in the colour, the rest of the cell colour 0.
void drawCharacter(machine::Vga& vga, const TextGrid& grid, const TextState& text, uint8_t code) {
  const int left = (text.column - 1) * cellWidthPx;
  const int top = (text.row - 1) * grid.cellHeightPx;
  const auto colour = static_cast<uint8_t>(text.colour);
  for (int line = 0; line < grid.cellHeightPx; ++line) {
    const uint8_t bits = glyphRow(grid, code, line);
    for (int px = 0; px < cellWidthPx; ++px) {
      vga.setPixel(left + px, top + line, (bits >> (7 - px) & 1) ? colour : 0);
    }
  }
}

// Moves the window's rows 2..last up one row and blanks the last one.
void scrollWindow(machine::Vga& vga, const TextGrid& grid) {
  if (grid.cellHeightPx == 0) return;
  const int windowBottomPx = grid.windowLastRow() * grid.cellHeightPx;
  for (int y = 0; y < windowBottomPx; ++y) {
    const int from = y + grid.cellHeightPx;
    for (int x = 0; x < vga.width(); ++x) {
      vga.setPixel(x, y, from < windowBottomPx ? vga.pixel(x, from) : 0);
    }
  }
}

// Column 1 of the next row; on the window's last row or below, the window scrolls instead.
void newLine(machine::Vga& vga, const TextGrid& grid, TextState& text) {
  text.column = 1;
  if (text.row >= grid.windowLastRow()) {
    scrollWindow(vga, grid);
    text.row = grid.windowLastRow();
  } else {
    ++text.row;
  }
}

}  // namespace

TextGrid gridOf(machine::VideoMode mode) {
  switch (mode) {
    case machine::VideoMode::vga640x480:
      return TextGrid{30, 80, 16, 15};
    case machine::VideoMode::vga320x200:
      return TextGrid{25, 40, 8, 255};
    case machine::VideoMode::text:
      break;
  }
  return TextGrid{};
}

void drawTextAtCursor(std::string_view cp437Text, bool lineEnd) {
  machine::Machine& machine = theMachine();
  machine::Vga& vga = machine.vga();
  const TextGrid grid = gridOf(vga.mode());
  TextState& text = platformState().text;
  if (!cp437Text.empty()) machine.noteText(text.row, text.column, text.colour, cp437Text);
  for (const char character : cp437Text) {
    if (grid.cellHeightPx > 0) drawCharacter(vga, grid, text, static_cast<uint8_t>(character));
    if (++text.column > grid.columns) newLine(vga, grid, text);
  }
  if (lineEnd) newLine(vga, grid, text);
}
