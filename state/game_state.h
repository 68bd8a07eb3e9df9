// The values the main program, the shot and the results screen share: one instance for the run.
#pragma once

#include <string>

#include "platform/screen.h"

// The game's shared values; every number is a single-precision float, as the game computes them.
struct GameState {
  float crossX = 0;   // crosshair reference x; its image's top left is (crossX - 16, crossY - 2)
  float crossY = 0;   // crosshair reference y
  float targetX = 0;  // top left of the current figure's image
  float targetY = 0;
  float targetKind = 0;  // 1 sheep, 2 and 3 persons, 4 an empty spell
  float targetAge = 0;   // passes since the figure was placed; 0: a new one is due
  float frameRoll = 0;   // drawn every pass, 1 to 6450
  float score = 0;
  float energy = 0;          // percent
  float returnFireRoll = 0;  // 1 to 3
  std::string keyCode;       // the key of the current pass
  ImageBlock crosshairSprite;
  ImageBlock targetSprite1;  // the sheep
  ImageBlock targetSprite2;  // the person in the red cap
  ImageBlock targetSprite3;  // the person seen from the front
};

// Thrown when a game ends inside a shot; the game cycle takes over with the results screen.
// It stands here, with the shared values, so the shot and the game cycle both take it from below.
struct GameOver {};

// The one program-wide instance.
extern GameState gameState;
