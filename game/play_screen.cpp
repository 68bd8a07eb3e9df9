// The sprites of the play screen: the three figures and the crosshair, drawn and grabbed anew for
// every game.
#include "game/play_screen.h"

#include "platform/screen.h"
#include "state/game_state.h"

namespace {

constexpr int black = 0;
constexpr int blue = 1;
constexpr int green = 2;
constexpr int cyan = 3;
constexpr int red = 4;
constexpr int brown = 6;
constexpr int lightGrey = 7;
constexpr int lightBlue = 9;
constexpr int yellow = 14;
constexpr int white = 15;

constexpr float crossStartX = 340;
constexpr float crossStartY = 120;

// The person in the red cap, seen from the side, facing left.
void drawPersonInCap() {
  fillBox(5, 12, 27, 14, red);  // the peak
  fillBox(14, 11, 27, 7, red);  // the crown
  fillBox(14, 15, 26, 25, brown);
  drawLine(14, 23, 19, 23, black);  // the mouth
  drawCircle(16, 18, 1, black);     // the eye
  drawCircle(21, 33, 7, lightBlue, 25.0f / 14.0f);
  floodFill(21, 33, lightBlue);
  fillBox(20, 41, 22, 49, green);  // the leg
  fillBox(16, 50, 22, 51, green);  // the foot
}

// The person seen from the front.
void drawPersonFromFront() {
  drawCircle(12, 12, 8, brown);
  floodFill(12, 12, brown);
  drawLine(9, 17, 15, 17, black);
  drawCircle(9, 11, 2, black);
  drawCircle(15, 11, 2, black);
  drawCircle(12, 30, 10, blue);
  floodFill(12, 30, blue);
  drawLine(12, 22, 12, 38, white);
  drawLine(5, 27, 5, 38, black);
  drawLine(19, 27, 19, 38, black);
  fillBox(8, 40, 10, 49, yellow);
  fillBox(14, 40, 16, 49, yellow);
  fillBox(7, 50, 11, 51, cyan);
  fillBox(13, 50, 17, 51, cyan);
}

// The sheep: head with ear, eye and mouth on the left, body, tail and two legs.
void drawSheep() {
  drawCircle(21, 33, 8, lightGrey, 0.56f);
  floodFill(21, 33, lightGrey);
  drawLine(22, 30, 25, 23, lightGrey);  // the ear
  drawLine(25, 23, 28, 30, lightGrey);
  drawLine(23, 30, 26, 23, lightGrey);
  drawLine(24, 30, 27, 23, lightGrey);
  drawLine(10, 35, 19, 35, red);  // the mouth, begun left of the grabbed rectangle
  fillBox(16, 31, 17, 32, black);
  drawCircle(38, 39, 12, lightGrey, 0.44f);
  floodFill(38, 39, lightGrey);
  drawLine(48, 38, 54, 30, lightGrey);  // the tail
  fillBox(32, 44, 33, 50, lightGrey);
  fillBox(44, 44, 45, 50, lightGrey);
}

void drawCrosshair(float x, float y) {
  // Two-pixel arms round an open centre; the upper arm ends nearer the bar than the lower one.
  drawLine(x, y + 6, x, y - 2, red);
  drawLine(x + 1, y + 6, x + 1, y - 2, red);
  drawLine(x, y + 18, x, y + 26, red);
  drawLine(x + 1, y + 18, x + 1, y + 26, red);
  drawLine(x + 6, y + 10, x + 16, y + 10, red);
  drawLine(x + 6, y + 11, x + 16, y + 11, red);
  drawLine(x - 6, y + 10, x - 16, y + 10, red);
  drawLine(x - 6, y + 11, x - 16, y + 11, red);
}

}  // namespace

void buildSprites() {
  GameState& state = gameState;
  drawPersonInCap();
  state.targetSprite2 = makeImageBlock(23, 45);
  grabImage(5, 7, 27, 51, state.targetSprite2);
  clearScreen();

  drawPersonFromFront();
  state.targetSprite3 = makeImageBlock(21, 48);
  grabImage(2, 4, 22, 51, state.targetSprite3);
  clearScreen();

  drawSheep();
  state.targetSprite1 = makeImageBlock(42, 28);
  grabImage(13, 23, 54, 50, state.targetSprite1);

  state.crossX = crossStartX;
  state.crossY = crossStartY;
  clearScreen();

  // The crosshair stays drawn: the play loop's first exclusive-or draw at this place removes it.
  drawCrosshair(state.crossX, state.crossY);
  state.crosshairSprite = makeImageBlock(33, 29);
  grabImage(state.crossX - 16, state.crossY - 2, state.crossX + 16, state.crossY + 26,
            state.crosshairSprite);
}
