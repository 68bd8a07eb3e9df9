// Palette save and restore; filled in with the intro.
#include "screens/palette.h"

void savePalette() {}

void restorePalette() {}
