// The play screen: the sprites, the heads-up display and the street scene.
#pragma once

#include <span>

// Draws and grabs the four sprites, puts the crosshair at its start and leaves it drawn there.
void buildSprites();
// Draws the word-mark, the score and energy labels and the message box.
void drawHud();
// Draws the buildings, the moon, the street and the frame.
void drawStreetScene();

// One straight stroke of the word-mark, from the first point to the second.
struct WordMarkLine {
  float x1 = 0;
  float y1 = 0;
  float x2 = 0;
  float y2 = 0;
};

// The straight strokes of the word-mark, in the order they are drawn.
std::span<const WordMarkLine> wordMarkLines();
// The x of the centres of the word-mark's two O's, upright ellipses about y = wordMarkCentreY.
std::span<const float> wordMarkOCentresX();
// The y of the centre of both O's.
inline constexpr float wordMarkCentreY = 25;
// Draws the game's title in colour 5: the straight strokes, then the two O's.
void drawWordMark();
