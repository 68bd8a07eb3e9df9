// The intro: four lines riding a sine wave and fading to black.
#pragma once

// Shows the four intro lines one after the other.
void playIntro();
