// WAV encoder for 8-bit unsigned PCM.
#include "tools/make-assets/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace assetgen {
namespace {

// Checks a sound, then builds its WAV file in memory from front to back: tags and little-endian
// numbers for the header, then one byte per sample. No field is patched afterwards, so the data
// size must be known before the header is written.
void putTag(std::vector<uint8_t>& out, std::string_view tag) {
  out.insert(out.end(), tag.begin(), tag.end());
}

void putLittleEndian(std::vector<uint8_t>& out, uint32_t value, int byteCount) {
  // Lowest byte first, whatever the host's own order: 36 in four bytes becomes 24 00 00 00 in hex.
  for (int i = 0; i < byteCount; ++i)
    out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
}

uint8_t toUnsignedByte(float sample) {
  // Without the clamp a sample of 1.5 would round to 319 and wrap to 63 in the byte.
  const double clipped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
  // 127 either side of 128 keeps the scale symmetric: 1 and 255 are the extremes.
  return static_cast<uint8_t>(std::lround(128.0 + 127.0 * clipped));
}

}  // namespace

std::vector<uint8_t> encodeWav(const PcmSound& sound) {
  if (sound.rateHz <= 0 || (sound.channels != 1 && sound.channels != 2) ||
      sound.samples.size() % static_cast<size_t>(sound.channels) != 0) {
    throw std::invalid_argument("WAV sound needs a rate, 1 or 2 channels and whole frames");
  }
  const auto dataBytes = static_cast<uint32_t>(sound.samples.size());
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36.
  putLittleEndian(out, 36 + dataBytes, 4);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  putLittleEndian(out, 16, 4);
  putLittleEndian(out, 1, 2);  // PCM
  putLittleEndian(out, static_cast<uint32_t>(sound.channels), 2);
  putLittleEndian(out, static_cast<uint32_t>(sound.rateHz), 4);
  putLittleEndian(out, static_cast<uint32_t>(sound.rateHz * sound.channels), 4);
  // A sample is one byte, so a frame has as many bytes as channels.
  putLittleEndian(out, static_cast<uint32_t>(sound.channels), 2);
  putLittleEndian(out, 8, 2);
  putTag(out, "data");
  putLittleEndian(out, dataBytes, 4);
  for (float sample : sound.samples) out.push_back(toUnsignedByte(sample));
  return out;
}

}  // namespace assetgen
