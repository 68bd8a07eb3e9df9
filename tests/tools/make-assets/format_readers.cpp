// The WAV reader for the asset tests, and a whole file read.
#include "format_readers.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assettest {
namespace {

int word(const std::vector<uint8_t>& file, size_t offset) {
  return file[offset] | (file[offset + 1] << 8);
}

uint32_t doubleWord(const std::vector<uint8_t>& file, size_t offset) {
  return static_cast<uint32_t>(word(file, offset)) |
         (static_cast<uint32_t>(word(file, offset + 2)) << 16);
}

std::string tag(const std::vector<uint8_t>& file, size_t offset) {
  return std::string(file.begin() + static_cast<std::ptrdiff_t>(offset),
                     file.begin() + static_cast<std::ptrdiff_t>(offset + 4));
}

}  // namespace

std::vector<uint8_t> readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

WavContents readWav(const std::vector<uint8_t>& file) {
  if (file.size() < 44) throw std::runtime_error("WAV file shorter than its header");
  WavContents wav;
  wav.riffTag = tag(file, 0);
  wav.riffLength = doubleWord(file, 4);
  wav.waveTag = tag(file, 8);
  wav.formatTag = tag(file, 12);
  wav.formatLength = doubleWord(file, 16);
  wav.formatCode = word(file, 20);
  wav.channels = word(file, 22);
  wav.rateHz = doubleWord(file, 24);
  wav.byteRate = doubleWord(file, 28);
  wav.blockAlign = word(file, 32);
  wav.bitsPerSample = word(file, 34);
  wav.dataTag = tag(file, 36);
  wav.dataLength = doubleWord(file, 40);
  wav.samples.assign(file.begin() + 44, file.end());
  return wav;
}

}  // namespace assettest
