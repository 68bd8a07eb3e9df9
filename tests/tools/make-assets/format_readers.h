// The reader of WAV sounds for the asset tests, written from the file format alone, apart from the
// generator's writer, so that a shared mistake cannot hide.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assettest {

// The whole file, or a failed test assertion if it cannot be read.
std::vector<uint8_t> readWholeFile(const std::filesystem::path& path);

// What a canonical 44-byte-header PCM WAV file holds.
struct WavContents {
  std::string riffTag;
  uint32_t riffLength = 0;
  std::string waveTag;
  std::string formatTag;
  uint32_t formatLength = 0;
  int formatCode = 0;
  int channels = 0;
  uint32_t rateHz = 0;
  uint32_t byteRate = 0;
  int blockAlign = 0;
  int bitsPerSample = 0;
  std::string dataTag;
  uint32_t dataLength = 0;
  // The sample bytes that follow the header.
  std::vector<uint8_t> samples;
};

// Reads the fixed 44-byte header and the samples; throws std::runtime_error if the file is
// shorter than its header.
WavContents readWav(const std::vector<uint8_t>& file);

}  // namespace assettest
