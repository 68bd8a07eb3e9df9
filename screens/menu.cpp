// The chooser; until its pages exist it waits for the "1" that starts the game.
#include "screens/menu.h"

#include "platform/screen.h"
#include "platform/services.h"

void runMenu() {
  setScreenMode(13);
  while (readKeyNow() != "1") {
  }
}
