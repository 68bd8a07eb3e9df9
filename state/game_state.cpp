// The program-wide game state.
#include "state/game_state.h"

GameState gameState;
