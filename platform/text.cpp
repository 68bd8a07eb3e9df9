// Text on the screen: the cursor, the colour and printing at the cursor.
#include "platform/text.h"

#include "codepage/cp437.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/program_end.h"
#include "platform/text_window.h"

// Keeps cursor and colour in the shared text state that drawing reads and advances. Both setters
// check against the current mode's grid, so the mode must be set first; a value out of range ends
// the program with nothing stored.
void setTextCursor(int row, int column) {
  noteProgramBusy();
  const TextGrid grid = gridOf(theMachine().vga().mode());
  if (row < 1 || row > grid.rows || column < 1 || column > grid.columns) illegalFunctionCall();
  platformState().text.row = row;
  platformState().text.column = column;
}

// Drawing narrows the colour to a byte unchecked, so the limit holds here: 16 passes in mode 13
// but ends the program in mode 12.
void setTextColour(int colour) {
  noteProgramBusy();
  const TextGrid grid = gridOf(theMachine().vga().mode());
  if (colour < 0 || colour > grid.highestColour) illegalFunctionCall();
  platformState().text.colour = colour;
}

void printText(std::string_view cp437Text, bool lineEnd) {
  noteProgramBusy();
  drawTextAtCursor(cp437Text, lineEnd);
}

int textRow() {
  return platformState().text.row;
}
int textColumn() {
  return platformState().text.column;
}
int textColour() {
  return platformState().text.colour;
}

std::string operator""_cp437(const char* utf8Text, size_t length) {
  return codepage::utf8ToCp437(std::string_view(utf8Text, length));
}
