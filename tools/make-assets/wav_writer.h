// Encoding of synthesised sounds as 8-bit unsigned PCM RIFF WAVE files.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// A sound as synthesised: samples from -1 to 1, channels interleaved (left first).
struct PcmSound {
  // Samples per second per channel.
  int rateHz = 0;
  // 1 for mono, 2 for stereo.
  int channels = 1;
  // Interleaved samples; values outside -1..1 are clipped on encoding.
  std::vector<float> samples;
};

// The whole WAV file: the 44-byte header with lower-case "fmt " and "data" chunks, then the
// samples as unsigned bytes with 128 for silence.
std::vector<uint8_t> encodeWav(const PcmSound& sound);

}  // namespace assetgen
