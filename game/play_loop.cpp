// The play loop; until the play screen exists it only waits for the Esc that ends the game.
#include "game/play_loop.h"

#include <string>

#include "game/game_state.h"
#include "platform/services.h"

void playLoop() {
  for (;;) {
    std::string key;
    while (key.empty()) key = readKeyNow();
    gameState.keyCode = key;
    if (key == "\x1b") return;
  }
}
