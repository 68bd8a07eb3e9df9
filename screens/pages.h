// The menu's information pages: story, controls and credits.
#pragma once

// The story page in 640x480 with 16 colours, in light blue; returns at the next key press.
void showStoryPage();
// The controls page on the story page's screen and colour; returns at the next key press.
void showControlsPage();
// The credits page on the chooser's screen, palette and text colour; returns at the next key press.
void showCreditsPage();
