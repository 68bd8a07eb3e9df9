// The results screen and the replay question.
#pragma once

// Rates the score and asks for another game: returns for "j" or "J", ends the program for "n" or
// "N".
void showResults();

// The score, its rating and the key prompt, on a cleared screen; the prompt's line end scrolls.
void printResults();
// Reads answers to the replay question until one is taken: true for "j" or "J", false for "n" or
// "N".
bool answerReplay();
