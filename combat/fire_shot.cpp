// One shot: the sound, the hit tests on the current figure, the taunt, and the return fire that
// may end the game.
#include "combat/fire_shot.h"

#include <cmath>

#include "combat/taunts.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/text.h"
#include "sound/playback.h"
#include "state/game_state.h"

namespace {

constexpr int red = 4;
constexpr int yellow = 14;

constexpr int statusRow = 20;
constexpr int scoreColumn = 16;
constexpr int energyColumn = 64;
constexpr int messageRow = 25;
constexpr int messageColumn = 14;

constexpr float personWidthPx = 20;
constexpr float sheepWidthPx = 34;
constexpr float hitAboveTopPx = 15;
constexpr float hitBelowTopPx = 30;
constexpr float pointsPerHit = 10;
constexpr float energyPerReturnFire = 10;

void printMessage(const std::string& line, int colour) {
  setTextCursor(messageRow, messageColumn);
  setTextColour(colour);
  printText(line, true);
}

void printScore() {
  setTextCursor(statusRow, scoreColumn);
  setTextColour(yellow);
  printNumber(gameState.score, true);
}

// A hit on a figure: its sound, the figure erased, a new one due, the score changed.
void scoreHit(const char* soundFile, const ImageBlock& sprite, float points) {
  GameState& state = gameState;
  playWave(soundFile);
  putImage(state.targetX, state.targetY, sprite, PutAction::exclusiveOr);
  state.targetAge = 0;
  state.score = state.score + points;
  printScore();
}

}  // namespace

bool crosshairOnFigure(float kind) {
  const GameState& state = gameState;
  // Only the three figures can be hit; an empty spell never is.
  if (state.targetKind != kind || kind < 1 || kind > 3) return false;
  const float widthPx = kind == 1 ? sheepWidthPx : personWidthPx;
  return state.crossX > state.targetX && state.crossX < state.targetX + widthPx &&
         state.crossY > state.targetY - hitAboveTopPx &&
         state.crossY < state.targetY + hitBelowTopPx;
}

void returnFire() {
  GameState& state = gameState;
  printMessage(returnFireLine(), yellow);
  state.energy = state.energy - energyPerReturnFire;
  // A blank before the number's own sign blank: 90 lands on columns 66 and 67, the "%" stays.
  setTextCursor(statusRow, energyColumn);
  setTextColour(yellow);
  printText(" ", false);
  printNumber(state.energy, true);
}

void rollReturnFire() {
  GameState& state = gameState;
  state.returnFireRoll = std::floor(randomUnit() * 3.0f) + 1;
  if (state.returnFireRoll == 3) returnFire();
  // The game ends here at once: nothing more of this shot or of the play loop's pass runs.
  if (state.energy == 0) throw GameOver{};
}

void fireShot() {
  GameState& state = gameState;
  playWave("schuss.wav");
  // A figure that was placed but never drawn is hit all the same; the erasing draw shows it.
  if (crosshairOnFigure(2)) scoreHit("dat2.wav", state.targetSprite2, pointsPerHit);
  if (crosshairOnFigure(3)) scoreHit("dat2.wav", state.targetSprite3, pointsPerHit);
  if (crosshairOnFigure(1)) {
    scoreHit("dat3.wav", state.targetSprite1, -pointsPerHit);
    printMessage(sheepLine(), red);
    return;
  }
  // Rolls that fall on a band's bound show nothing, and the box keeps its last line.
  const std::string taunt = tauntLine(state.frameRoll);
  if (!taunt.empty()) printMessage(taunt, red);
  rollReturnFire();
}
