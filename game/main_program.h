// The main program: the start-up sequence once, then the game cycle.
#pragma once

// Runs the whole program; it ends only through endProgram or a runtime error.
void runProgram();
// The start-up sequence: mode 13, the palette saved, the intro, the title picture and song.
void startUp();
// The play screen of a new game: mode 12 cleared, sprites, HUD and street drawn, a figure due.
void setUpPlayScreen();
// One game from the menu to the end of the play loop.
void newGame();
