// Reading a WAV header in its fixed chunk order: RIFF, format, an optional fact chunk, data.
#include "sound/wave_header.h"

#include <string>

#include "platform/files.h"

namespace {

constexpr int plainFormatLength = 16;
constexpr int eightBits = 8;

std::string upperCased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// A little-endian signed number of `size` bytes (2 or 4) read at the file's current offset.
int32_t readNumber(int fileNumber, int size) {
  const std::string bytes = readBytes(fileNumber, size);
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
  return size == 2 ? static_cast<int16_t>(value) : static_cast<int32_t>(value);
}

}  // namespace

WaveHeader readWaveHeader(std::string_view fileName) {
  WaveHeader header;
  const int fileNumber = freeFileNumber();
  openFile(fileName, fileNumber);
  const std::string riffId = upperCased(readBytes(fileNumber, 4));
  readNumber(fileNumber, 4);  // the RIFF length is not used
  const std::string formType = upperCased(readBytes(fileNumber, 4));
  const std::string formatId = upperCased(readBytes(fileNumber, 4));
  const int32_t formatLength = readNumber(fileNumber, 4);
  readNumber(fileNumber, 2);  // the format tag is not looked at: any 8-bit encoding passes
  header.channelCount = static_cast<int16_t>(readNumber(fileNumber, 2));
  header.sampleRate = readNumber(fileNumber, 4);
  header.byteRate = readNumber(fileNumber, 4);
  readNumber(fileNumber, 2);  // the block align is not used
  const int32_t bitsPerSample = readNumber(fileNumber, 2);

  // The format extension: its length taken as a 16-bit count; a short chunk skips nothing.
  // The difference is taken in unsigned arithmetic: a length near the lowest 32-bit number must
  // wrap, not overflow.
  const auto extensionBytes = static_cast<int16_t>(static_cast<uint16_t>(
      static_cast<uint32_t>(formatLength) - static_cast<uint32_t>(plainFormatLength)));
  if (extensionBytes > 0) readBytes(fileNumber, extensionBytes);

  std::string chunkId = upperCased(readBytes(fileNumber, 4));
  if (chunkId == "FACT") {
    // A fact chunk is taken to hold four bytes, whatever its length field says.
    readBytes(fileNumber, 4);
    readBytes(fileNumber, 4);
    chunkId = upperCased(readBytes(fileNumber, 4));
  }
  header.dataLength = readNumber(fileNumber, 4);
  header.dataPosition = static_cast<int16_t>(filePosition(fileNumber));
  closeFile(fileNumber);

  header.headerValid = riffId == "RIFF" && formType == "WAVE" && chunkId == "DATA" &&
                       formatId == "FMT " && bitsPerSample == eightBits;
  return header;
}
