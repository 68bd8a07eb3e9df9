// The results screen: the score and its rating, a wait for a key, and the replay question.
#include "combat/results.h"

#include <string>

#include "combat/taunts.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/game_state.h"

namespace {

constexpr int green = 2;
constexpr int magenta = 5;
constexpr int lightGrey = 7;
constexpr int lightGreen = 10;

constexpr int ratingColumn = 22;
constexpr float pointsPerKill = 10;

void printAt(int row, int column, const std::string& text) {
  setTextCursor(row, column);
  printText(text, true);
}

// A rating line with the kills in it: the text before, the number, the text after.
void printKillsLine(const std::string& before, float kills, const std::string& after) {
  setTextCursor(12, ratingColumn);
  printText(before, false);
  printNumber(kills, false);
  printText(after, true);
}

}  // namespace

void printResults() {
  const float score = gameState.score;
  const float kills = score / pointsPerKill;
  clearScreen();
  setTextColour(magenta);
  printAt(3, 35, "  RESUMEE");
  printAt(4, 34, "*************");
  setTextColour(green);
  setTextCursor(10, ratingColumn);
  printText("Dein Punktestand: ", false);
  printNumber(score, true);

  // Three tests on the same score; a whole multiple of 10 meets exactly one, a score from 1 to 9
  // none, and the prompt then keeps the score's colour.
  if (kills == 1) {
    setTextColour(lightGrey);
    printKillsLine("Das ist nur ", kills, " Tötung!"_cp437);
    printAt(13, ratingColumn, "Das muss mehr werden!");
    printAt(14, ratingColumn, "Waschlappen!");
  }
  if (score < 1) {
    setTextColour(lightGrey);
    printAt(12, ratingColumn, noKillRebuke());
    printAt(13, ratingColumn, spareTheSheepRebuke());
    printAt(14, ratingColumn, "Mach was aus deinem Leben!");
  }
  if (kills > 1) {
    setTextColour(lightGrey);
    printKillsLine("Das sind nur ", kills, " Tötungen!"_cp437);
    printAt(13, ratingColumn, "Das muss besser werden!");
    printAt(14, ratingColumn, "Oder willst du so weitermachen, wie bisher?");
  }

  // The last row of the text window: this line end scrolls everything up by one row.
  printAt(29, 1, "[Taste drücken]"_cp437);
}

bool answerReplay() {
  // Each test reads a key of its own, both of a pair always: an answer counts only when the read
  // that tests for it takes it, and every other key is lost.
  for (;;) {
    const std::string first = readKeyNow();
    const std::string second = readKeyNow();
    if (first == "j" || second == "J") return true;
    const std::string third = readKeyNow();
    const std::string fourth = readKeyNow();
    if (third == "n" || fourth == "N") return false;
  }
}

void showResults() {
  printResults();
  // Waits for a key without taking it: that key is the first one the answer loop reads.
  sleepSeconds(0);
  clearScreen();
  setTextColour(lightGreen);
  setTextCursor(12, 15);
  printText("Nochmal spielen (j/n)?", true);
  if (!answerReplay()) endProgram();
}
