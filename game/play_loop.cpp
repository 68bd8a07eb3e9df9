// The play loop: every pass waits for one key; move keys drive the crosshair and the figures,
// the space bar fires and Esc ends the game.
#include "game/play_loop.h"

#include <cmath>

#include "combat/fire_shot.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "state/game_state.h"

namespace {

constexpr int biosDataSegment = 0x40;
constexpr int keyboardHeadOffset = 0x1A;
constexpr int keyboardTailOffset = 0x1C;

constexpr float moveStepPx = 15;
constexpr float crossTopY = 55;
constexpr float crossBottomY = 242;
constexpr float crossLeftX = 90;
// The right clamp tests against 534 but sets 532, two pixels short of the bound it tests; kept,
// since the player sees the crosshair stop there.
constexpr float crossRightTestX = 534;
constexpr float crossRightX = 532;

// A visible figure goes away, and an empty spell ends, on a frameRoll below these.
constexpr float figureLeavesBelow = 350;
constexpr float emptySpellEndsBelow = 1500;

constexpr float emptySpellKind = 4;

const ImageBlock& spriteOfKind(float kind) {
  if (kind == 1) return gameState.targetSprite1;
  if (kind == 2) return gameState.targetSprite2;
  return gameState.targetSprite3;
}

void putCrosshair() {
  putImage(gameState.crossX - 16, gameState.crossY - 2, gameState.crosshairSprite,
           PutAction::exclusiveOr);
}

// Shows a figure of `kind` placed in this pass, and takes it away on a low roll.
void updateVisibleFigure(float kind) {
  GameState& state = gameState;
  if (state.targetKind == kind && state.targetAge == 1) {
    putImage(state.targetX, state.targetY, spriteOfKind(kind), PutAction::exclusiveOr);
  }
  if (state.targetKind == kind && state.frameRoll < figureLeavesBelow) {
    putImage(state.targetX, state.targetY, spriteOfKind(kind), PutAction::exclusiveOr);
    state.targetAge = 0;
  }
}

}  // namespace

void flushKeyboard() {
  // Head := tail, low byte first, as the game has always done it.
  pokeByte(biosDataSegment, keyboardHeadOffset, peekByte(biosDataSegment, keyboardTailOffset));
  pokeByte(biosDataSegment, keyboardHeadOffset + 1,
           peekByte(biosDataSegment, keyboardTailOffset + 1));
}

std::string waitKey() {
  std::string key;
  while (key.empty()) key = readKeyNow();
  return key;
}

void spawnFigure() {
  GameState& state = gameState;
  state.targetX = std::floor(randomUnit() * 440.0f) + 90;
  state.targetY = std::floor(randomUnit() * 190.0f) + 50;
  state.targetKind = std::floor(randomUnit() * 4.0f) + 1;
}

void rollFrame() {
  gameState.frameRoll = std::floor(randomUnit() * 6450.0f) + 1;
}

KeyAction actionOfKey(const std::string& keyCode) {
  using namespace std::string_literals;
  if (keyCode == "\0H"s || keyCode == "8") return KeyAction::up;
  if (keyCode == "\0P"s || keyCode == "2") return KeyAction::down;
  if (keyCode == "\0K"s || keyCode == "4") return KeyAction::left;
  if (keyCode == "\0M"s || keyCode == "6") return KeyAction::right;
  if (keyCode == "\x1b") return KeyAction::endGame;
  if (keyCode == " ") return KeyAction::fire;
  return KeyAction::none;
}

void moveCrosshair(KeyAction move) {
  GameState& state = gameState;
  putCrosshair();
  switch (move) {
    case KeyAction::up:
      state.crossY = state.crossY - moveStepPx;
      if (state.crossY < crossTopY) state.crossY = crossTopY;
      break;
    case KeyAction::down:
      state.crossY = state.crossY + moveStepPx;
      if (state.crossY > crossBottomY) state.crossY = crossBottomY;
      break;
    case KeyAction::left:
      state.crossX = state.crossX - moveStepPx;
      if (state.crossX < crossLeftX) state.crossX = crossLeftX;
      break;
    case KeyAction::right:
      state.crossX = state.crossX + moveStepPx;
      if (state.crossX > crossRightTestX) state.crossX = crossRightX;
      break;
    default:
      break;
  }
  putCrosshair();
}

void updateFigure() {
  updateVisibleFigure(1);
  updateVisibleFigure(2);
  updateVisibleFigure(3);
  // Nothing is ever drawn for an empty spell.
  if (gameState.targetKind == emptySpellKind && gameState.frameRoll < emptySpellEndsBelow) {
    gameState.targetAge = 0;
  }
}

bool playPass() {
  GameState& state = gameState;
  flushKeyboard();
  state.targetAge = state.targetAge + 1;
  reseedRandom(timerSeconds());
  // Only placed, not drawn: a move key in this pass shows it.
  if (state.targetAge == 1) spawnFigure();
  rollFrame();
  state.keyCode = waitKey();
  const KeyAction action = actionOfKey(state.keyCode);
  switch (action) {
    case KeyAction::up:
    case KeyAction::down:
    case KeyAction::left:
    case KeyAction::right:
      moveCrosshair(action);
      updateFigure();
      return true;
    case KeyAction::endGame:
      return false;
    case KeyAction::fire:
      fireShot();
      return true;
    case KeyAction::none:
      return true;
  }
  return true;
}

void playLoop() {
  while (playPass()) {
  }
}
