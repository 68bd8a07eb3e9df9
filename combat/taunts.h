// The lines of the message box and the results screen's rebukes, in code page 437.
#pragma once

#include <string>

// The taunt a shot shows for `frameRoll`, 52 characters; empty for the rolls that show none.
std::string tauntLine(float frameRoll);
// The scolding line after a hit on the sheep: a blank and 51 capitals ending in "?".
std::string sheepLine();
// The line of the return fire, 51 characters.
std::string returnFireLine();
// The results screen's first rebuke when the player killed nobody, 46 characters.
std::string noKillRebuke();
// The second rebuke, 58 characters, ending with the sheep to be spared.
std::string spareTheSheepRebuke();
