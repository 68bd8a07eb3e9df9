// What one press of the space bar does on the play screen.
#pragma once

// Plays the shot, scores a hit, shows a line, and lets the figures fire back.
void fireShot();
