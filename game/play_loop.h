// The play loop: one key a pass moves the crosshair, fires, or ends the game.
#pragma once

// Runs the game until Esc; a game that ends in a shot leaves it by GameOver.
void playLoop();
