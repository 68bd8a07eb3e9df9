// The header of a RIFF WAVE file: what playback needs and whether the file can be played.
#pragma once

#include <cstdint>
#include <string_view>

// The values the header hands to playback.
struct WaveHeader {
  int16_t dataPosition = 0;  // offset of the first sample: the number of header bytes read
  int32_t dataLength = 0;    // the data chunk's length field, in sample bytes
  int16_t channelCount = 0;  // 1 mono, 2 stereo
  int32_t sampleRate = 0;    // samples a second per channel
  int32_t byteRate = 0;      // bytes a second, as the file states it
  bool headerValid = false;  // RIFF, WAVE, fmt, optional fact, data, and 8 bits a sample
};

// Reads the header of `fileName` (a missing file is created empty and is not valid).
WaveHeader readWaveHeader(std::string_view fileName);
