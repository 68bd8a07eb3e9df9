// Sound playback; the driver comes with the sound card.
#include "sound/playback.h"

void playWave(std::string_view fileName) { (void)fileName; }
