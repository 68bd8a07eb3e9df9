// Text on the graphics screen: the cursor, the colour, printing and the number format.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Moves the text cursor; rows 1-30 and columns 1-80 in mode 12, rows 1-25 and columns 1-40 in 13.
void setTextCursor(int row, int column);
// Sets the text colour: 0-15 in mode 12, 0-255 in mode 13.
void setTextColour(int colour);
// Prints code page 437 text at the cursor; with `lineEnd` the cursor moves to the next row.
void printText(std::string_view cp437Text, bool lineEnd);
// Prints a number in the number format, followed by a blank.
void printNumber(float value, bool lineEnd);
// A number as it is printed: sign blank or minus, up to 7 significant digits, trailing blank.
std::string formatNumber(float value);

// The text cursor row and column, and the text colour.
int textRow();
int textColumn();
int textColour();

// A UTF-8 literal turned into code page 437, so that texts can be written as they read.
std::string operator""_cp437(const char* utf8Text, size_t length);
