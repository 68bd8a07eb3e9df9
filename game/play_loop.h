// The play loop: one key a pass moves the crosshair, fires, or ends the game.
#pragma once

#include <string>

// Runs the game until Esc; a game that ends in a shot leaves it by GameOver.
void playLoop();

// One pass of the play loop; false when its key was Esc and the game is over.
bool playPass();

// What a pass does with its key.
enum class KeyAction { up, down, left, right, endGame, fire, none };

// The action of a key as waitKey returns it; the first match in the order of the enum wins.
KeyAction actionOfKey(const std::string& keyCode);

// Throws away every waiting key by setting the BIOS buffer's head to its tail.
void flushKeyboard();
// Reads keys until one comes and returns it unchanged: one character, or NUL and a scan code.
std::string waitKey();
// Places a new figure: targetX, targetY and targetKind from three draws, in that order.
void spawnFigure();
// Draws the pass's frameRoll, 1 to 6450.
void rollFrame();
// Moves the crosshair by 15 pixels in the direction of `move` (one of the four moves), clamped.
void moveCrosshair(KeyAction move);
// Shows a newly placed figure, or takes it away on a low frameRoll; ends an empty spell likewise.
void updateFigure();
