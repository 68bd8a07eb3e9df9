// The text grid of each screen mode and the drawing of text at the cursor (not for the program).
#pragma once

#include <string_view>

#include "machine/vga.h"

// The text grid of a screen mode; the window the text scrolls in leaves out the last row.
struct TextGrid {
  int rows = 25;
  int columns = 80;
  int cellHeightPx = 0;  // 0: nothing is drawn (text mode)
  int highestColour = 15;

  // The last row the text window scrolls at.
  int windowLastRow() const { return rows - 1; }
};

// The text grid of `mode`.
TextGrid gridOf(machine::VideoMode mode);

// Draws code page 437 text at the cursor in the text colour, scrolling the window as it goes; with
// `lineEnd` the cursor moves to the next row. Never raises an error, so that the message of a
// runtime error is drawn through it too.
void drawTextAtCursor(std::string_view cp437Text, bool lineEnd);
