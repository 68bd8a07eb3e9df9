// The intro: four lines riding a sine wave and fading to black.
#pragma once

#include <string_view>

// Shows the four intro lines one after the other.
void playIntro();
// Shows `text` (code page 437, at most 39 characters) on a growing sine wave around row `baseY`
// for 1,064 passes while it fades along the grey ramp; `stepDegrees` is the phase step from one
// character to the next.
void waveText(std::string_view text, int baseY, float stepDegrees);
