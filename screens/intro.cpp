// The intro; its wave text comes with the presentation work.
#include "screens/intro.h"

void playIntro() {}
