// Playing a WAV file through the sound card, block by block over DMA.
#pragma once

#include <string_view>

// Plays the file from its first to its last sample and returns when it has been heard.
void playWave(std::string_view fileName);
