// The chooser before every game and its story, controls and credits pages.
#pragma once

// Shows the chooser and its pages; returns when "1" starts the game.
void runMenu();
