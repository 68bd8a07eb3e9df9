// The play screen; its drawing comes with the play screen's own work.
#include "game/play_screen.h"

void buildSprites() {}

void drawHud() {}

void drawStreetScene() {}
