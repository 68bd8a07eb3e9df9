// The program-wide game state.
#include "game/game_state.h"

GameState gameState;
