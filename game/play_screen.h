// The play screen: the sprites, the heads-up display and the street scene.
#pragma once

// Draws and grabs the four sprites, puts the crosshair at its start and leaves it drawn there.
void buildSprites();
// Draws the word-mark, the score and energy labels and the message box.
void drawHud();
// Draws the buildings, the moon, the street and the frame.
void drawStreetScene();
