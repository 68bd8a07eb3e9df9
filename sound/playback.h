// Playing a WAV file through the sound card, block by block over DMA.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/services.h"

// The most sample bytes one block holds; only one block is in memory at a time.
constexpr int16_t soundBlockSize = 7053;

// Plays the file from its first to its last sample and returns when it has been heard.
void playWave(std::string_view fileName);

// Programs the DMA controller for `buffer` and has the DSP play its `blockLength` bytes (block 1
// also sets the rate and the mixer); returns when the controller reports the block's end.
void startDmaTransfer(const DosBuffer& buffer, int16_t blockLength, int32_t sampleRate,
                      int32_t byteRate, int16_t channelCount, int16_t blockNumber);
