// The heads-up display: the word-mark, the score and energy labels and the diamond message box.
#include "game/play_screen.h"
#include "platform/text.h"

namespace {

constexpr int cyan = 3;
constexpr int red = 4;
constexpr int yellow = 14;

constexpr int statusRow = 20;
constexpr int boxTopRow = 24;
constexpr int boxMiddleRow = boxTopRow + 1;
constexpr int boxBottomRow = boxTopRow + 2;
constexpr int boxLeftColumn = 13;
constexpr int boxRightColumn = 67;

// One diamond of the box frame; each is printed with a line end of its own.
void printDiamondAt(int row, int column) {
  setTextCursor(row, column);
  printText("\x04", true);
}

}  // namespace

void drawHud() {
  drawWordMark();

  setTextCursor(statusRow, 10);
  setTextColour(yellow);
  printText("Score: 0", false);
  // The starting energy is printed as it stands, whatever the game state holds.
  setTextCursor(statusRow, 56);
  printText("Energie:", false);
  printNumber(100, false);
  printText("%", true);

  setTextCursor(23, 26);
  setTextColour(cyan);
  printText("Der kleine Kill-Computer rät:"_cp437, true);
  for (int column = boxLeftColumn; column <= boxRightColumn; ++column) {
    printDiamondAt(boxTopRow, column);
    printDiamondAt(boxBottomRow, column);
  }
  printDiamondAt(boxMiddleRow, boxLeftColumn);
  printDiamondAt(boxMiddleRow, boxRightColumn);

  setTextCursor(boxMiddleRow, 25);
  setTextColour(red);
  printText("Dann mal ran an die Frikadellen!", true);
}
