// The order of everything: start-up once, then menu, play screen, play and results for every game.
#include "game/main_program.h"

#include "combat/results.h"
#include "game/play_loop.h"
#include "game/play_screen.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "screens/intro.h"
#include "screens/menu.h"
#include "screens/palette.h"
#include "screens/pcx.h"
#include "sound/playback.h"
#include "state/game_state.h"

void runProgram() {
  startUp();
  // The game cycle is a loop: a replay starts the next pass, so nothing grows with the games
  // played.
  for (;;) {
    newGame();
    showResults();
  }
}

void startUp() {
  setScreenMode(13);
  savePalette();
  playIntro();
  loadPcx("dat1.pcx");
  playWave("Song.wav");
  sleepSeconds(3);
}

void setUpPlayScreen() {
  setScreenMode(12);
  clearScreen();
  buildSprites();
  drawHud();
  drawStreetScene();
  gameState.targetAge = 0;
}

void newGame() {
  runMenu();
  gameState.energy = 100;
  gameState.score = 0;
  setUpPlayScreen();
  try {
    playLoop();
  } catch (const GameOver&) {
    // The last return fire emptied the energy: the rest of that shot and pass is abandoned.
  }
}
