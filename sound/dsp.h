// Access to the Sound Blaster's DSP: the busy wait, the reset and writing a byte.
#pragma once

#include <cstdint>

// Waits `seconds` on the clock; a clock that passes midnight ends the wait as well.
void waitSeconds(float seconds);
// Resets the DSP at sbBasePort; true when it answered with AAh within a second.
bool resetDsp();
// Sends the low 8 bits of `value` to the DSP once it can take a byte; a DSP that stays busy for
// seconds ends the program with "SoundBlaster Card Did Not Answer!".
void writeDsp(int16_t value);
// Seconds on the clock since the reading `startSeconds`, counted on across midnight.
float clockSecondsSince(float startSeconds);
