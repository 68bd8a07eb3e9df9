// What one press of the space bar does on the play screen.
#pragma once

// Plays the shot, scores a hit, shows a line, and lets the figures fire back; when the energy
// reaches 0 it throws GameOver and does not return.
void fireShot();

// Whether the crosshair lies strictly inside the hit area of the current figure, taken as `kind`.
bool crosshairOnFigure(float kind);
// The figures' answer after a shot that hit no sheep: the roll, and on a 3 the return fire.
void rollReturnFire();
// The return fire: its line, 10 less energy, and the energy reprinted.
void returnFire();
