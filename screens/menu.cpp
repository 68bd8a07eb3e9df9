// The chooser before every game: its picture, the three key tests and the pages they open.
#include "screens/menu.h"

#include "platform/screen.h"
#include "platform/services.h"
#include "screens/pages.h"
#include "screens/pcx.h"

void runMenu() {
  for (;;) {
    // Already in this mode (from the title picture or the credits page) nothing is cleared and
    // the picture builds over the screen; from mode 12 the switch clears it first.
    setScreenMode(13);
    loadPcx("chooser.pcx");
    bool pageShown = false;
    while (!pageShown) {
      // Each test reads a key of its own: a key read by a test it does not match is lost, so
      // the player may have to hold a key until a repeat reaches its test.
      if (readKeyNow() == "1") return;
      if (readKeyNow() == "2") {
        showStoryPage();
        showControlsPage();
        pageShown = true;
      } else if (readKeyNow() == "3") {
        showCreditsPage();
        pageShown = true;
      }
    }
  }
}
