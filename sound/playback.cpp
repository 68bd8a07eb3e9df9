// Sound playback: the settings, the reset and the header, then the samples in DMA blocks.
#include "sound/playback.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/files.h"
#include "platform/services.h"
#include "sound/blaster_settings.h"
#include "sound/dsp.h"
#include "sound/wave_header.h"

namespace {

// The 8237 ports of each channel: address, count and page register.
constexpr std::array<int, 8> addressPorts = {0x00, 0x02, 0x04, 0x06, 0xC0, 0xC4, 0xC8, 0xCC};
constexpr std::array<int, 8> countPorts = {0x01, 0x03, 0x05, 0x07, 0xC2, 0xC6, 0xCA, 0xCE};
constexpr std::array<int, 8> pagePorts = {0x87, 0x83, 0x81, 0x82, 0x8F, 0x8B, 0x89, 0x8A};
// The ports of the first (channels 0-3) and the second controller (channels 4-7).
constexpr std::array<int, 2> singleMaskPorts = {0x0A, 0xD4};
constexpr std::array<int, 2> modePorts = {0x0B, 0xD6};
constexpr std::array<int, 2> flipFlopPorts = {0x0C, 0xD8};
constexpr std::array<int, 2> statusPorts = {0x08, 0xD0};
constexpr int maskBit = 4;
constexpr int singleReadMode = 0x48;  // single transfer, counting up, no auto-init, memory to card

constexpr int mixerIndexOffset = 4;
constexpr int mixerDataOffset = 5;
constexpr int interruptAcknowledgeOffset = 14;
constexpr int picCommandPort = 0x20;
constexpr int endOfInterrupt = 0x20;

constexpr int16_t speakerOn = 0xD1;
constexpr int16_t speakerOff = 0xD3;
constexpr int16_t setTimeConstant = 0x40;
constexpr int16_t singleCycleOutput = 0x14;
constexpr int16_t setBlockSize = 0x48;
constexpr int16_t highSpeedOutput = 0x91;
constexpr int32_t highestNormalByteRate = 22000;

// The end-of-block wait had no limit: a card that never drained its channel (a "D" setting the
// card does not use) froze the game. It now gives up this long after the block should have ended.
constexpr float blockGraceSeconds = 2.0f;

// The sample rate and channel count as one 32-bit product, wrapping as a 32-bit integer does.
int32_t bytesPerSecondProduct(int32_t sampleRate, int16_t channelCount) {
  return static_cast<int32_t>(
      static_cast<uint32_t>(static_cast<int64_t>(sampleRate) * channelCount));
}

// 256 - 1000000 / (rate * channels), to the nearest integer with halves going to the even one.
int32_t timeConstantFor(int32_t sampleRate, int16_t channelCount) {
  const int32_t product = bytesPerSecondProduct(sampleRate, channelCount);
  if (product == 0) return 0;  // playWave refuses such a file before it gets here
  return static_cast<int32_t>(std::nearbyint(256.0 - 1000000.0 / product));
}

void writeMixer(int reg, int value) {
  outPort(sbBasePort + mixerIndexOffset, reg);
  outPort(sbBasePort + mixerDataOffset, value);
}

}  // namespace

void startDmaTransfer(const DosBuffer& buffer, int16_t blockLength, int32_t sampleRate,
                      int32_t byteRate, int16_t channelCount, int16_t blockNumber) {
  const auto countValue = static_cast<uint16_t>(blockLength - 1);
  const uint32_t address = uint32_t{buffer.segment()} * 16 + buffer.offset();
  const int channel = sbDmaChannel & 7;  // the settings let only 0 to 7 through
  const int controller = channel / 4;
  const int c = channel % 4;

  outPort(singleMaskPorts[controller], maskBit + c);
  outPort(flipFlopPorts[controller], 0);
  outPort(modePorts[controller], singleReadMode + c);
  outPort(addressPorts[channel], address & 0xFF);
  outPort(addressPorts[channel], (address >> 8) & 0xFF);
  outPort(pagePorts[channel], (address >> 16) & 0xFF);
  outPort(countPorts[channel], countValue & 0xFF);
  outPort(countPorts[channel], countValue >> 8);
  outPort(singleMaskPorts[controller], c);

  const int32_t timeConstant = timeConstantFor(sampleRate, channelCount);
  if (blockNumber == 1) {
    writeDsp(setTimeConstant);
    writeDsp(static_cast<int16_t>(timeConstant));
    writeMixer(0x00, 0x00);                         // mixer reset
    writeMixer(0x22, 0xFF);                         // master volume full on both sides
    if (channelCount == 2) writeMixer(0x0E, 0x22);  // stereo, output filter bypassed
  }
  if (byteRate > highestNormalByteRate) {
    writeDsp(setBlockSize);
    writeDsp(countValue & 0xFF);
    writeDsp(countValue >> 8);
    writeDsp(highSpeedOutput);
  } else {
    writeDsp(singleCycleOutput);
    writeDsp(countValue & 0xFF);
    writeDsp(countValue >> 8);
  }

  const int statusPort = statusPorts[controller];
  const int endBit = 1 << c;
  inPort(statusPort);  // clears an end reported earlier
  // The card plays 1000000 / (256 - TC) bytes a second for the low 8 bits of TC it was sent.
  const float blockSeconds = blockLength * (256 - (timeConstant & 0xFF)) / 1000000.0f;
  const float start = timerSeconds();
  while ((inPort(statusPort) & endBit) == 0) {
    if (clockSecondsSince(start) > blockSeconds + blockGraceSeconds) {
      endProgramWithMessage("SoundBlaster Card Did Not Finish!");
    }
  }
  inPort(sbBasePort + interruptAcknowledgeOffset);
}

void playWave(std::string_view fileName) {
  sbBasePort = readBlasterSettings();
  if (sbBasePort == -2) endProgramWithMessage("Bad DMA Channel specified!");
  if (sbBasePort == -1) endProgramWithMessage("No Port Base Address Given!");
  if (sbBasePort == 0) endProgramWithMessage("No BLASTER Environment Variable Set!");
  if (!resetDsp()) endProgramWithMessage("SoundBlaster Card Would Not Reset!");
  const WaveHeader header = readWaveHeader(fileName);
  if (!header.headerValid) endProgramWithMessage("Bad Wave File Format");
  // A rate or channel count of 0 leaves no rate to play at (the time constant would divide by
  // zero), so such a file is refused like any other it cannot play.
  if (bytesPerSecondProduct(header.sampleRate, header.channelCount) == 0) {
    endProgramWithMessage("Bad Wave File Format");
  }

  writeDsp(speakerOn);
  const int fileNumber = freeFileNumber();
  openFile(fileName, fileNumber);
  seekFile(fileNumber, header.dataPosition);
  int32_t remainingLength = header.dataLength;
  int16_t blockNumber = 0;
  // A data length of 0 or less has nothing to play: the first block would have a length of 0 or
  // less, which no transfer can carry. The speaker still goes on and off as for every sound.
  if (remainingLength > 0) {
    do {
      ++blockNumber;
      const auto blockLength =
          static_cast<int16_t>(remainingLength > soundBlockSize ? soundBlockSize : remainingLength);
      remainingLength -= blockLength;
      const std::string samples = readBytes(fileNumber, blockLength);
      // One buffer at a time: the block before has played and its buffer is gone.
      DosBuffer buffer(blockLength);
      buffer.fill(samples);
      startDmaTransfer(buffer, blockLength, header.sampleRate, header.byteRate, header.channelCount,
                       blockNumber);
    } while (remainingLength > 0);
  }
  outPort(picCommandPort, endOfInterrupt);
  closeFile(fileNumber);
  writeDsp(speakerOff);
}
