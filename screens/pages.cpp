// The story, controls and credits pages: fixed rows from the top of a cleared screen, then a
// wait for a key.
#include "screens/pages.h"

#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/services.h"
#include "platform/text.h"
#include "screens/page_texts.h"

namespace {

constexpr int storyTextColour = 9;

// Every row ends with a line end, empty rows too; the last row, the prompt, stays above the
// text window's last row, so nothing scrolls.
void printRowsAndWait(const std::vector<std::string>& rows) {
  clearScreen();
  for (const std::string& row : rows) printText(row, true);
  // The wait reads no key: the one that ends it is left for the chooser's next key test.
  sleepSeconds(0);
}

}  // namespace

void showStoryPage() {
  setScreenMode(12);
  clearScreen();
  setTextColour(storyTextColour);
  printRowsAndWait(storyPageRows());
}

void showControlsPage() {
  printRowsAndWait(controlsPageRows());
}

void showCreditsPage() {
  // No mode and no colour are set: the page prints over the chooser in whatever colour the
  // text has, 16 from the intro until a switch back into this mode resets it to 15.
  printRowsAndWait(creditsPageRows());
}
