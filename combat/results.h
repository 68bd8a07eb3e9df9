// The results screen and the replay question.
#pragma once

// Rates the score and asks for another game: returns for "j" or "J", ends the program for "n" or "N".
void showResults();
