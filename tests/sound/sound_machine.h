// A switched-on machine for the sound driver's tests: a card, a run directory and a port trace.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "platform/platform.h"
#include "support/playing_host.h"

namespace sound_testing {

namespace fs = std::filesystem;

// The machine's settings for a test: BLASTER as given (none when empty) and the card, if any.
inline machine::MachineConfig configWith(const std::string& blaster, bool cardPresent = true,
                                         int cardChannel = 1) {
  machine::MachineConfig config;
  if (!blaster.empty()) config.environment.push_back("BLASTER=" + blaster);
  config.card.present = cardPresent;
  config.card.dmaChannel = cardChannel;
  return config;
}

// A directory of its own for a test's files, emptied first.
inline fs::path testDirectory(const std::string& name) {
  const fs::path directory = fs::temp_directory_path() / ("kopflos-sound-" + name);
  fs::remove_all(directory);
  fs::create_directories(directory);
  return directory;
}

// The machine, attached to the platform while it lives, tracing every port access.
struct SoundMachine {
  explicit SoundMachine(const std::string& name, machine::MachineConfig config = configWith(""))
      : directory(testDirectory(name)), machine(host, host, withDirectory(std::move(config))) {
    machine.bus().setTrace([this](bool isWrite, uint16_t port, uint8_t value) {
      char line[32];
      std::snprintf(line, sizeof line, "%s %02x %02x", isWrite ? "out" : "in", port, value);
      // A run of the same read is one line, as a poll is.
      if (!isWrite && !trace.empty() && trace.back() == line) return;
      trace.emplace_back(line);
    });
    attachMachine(machine);
  }
  ~SoundMachine() { detachMachine(); }
  SoundMachine(const SoundMachine&) = delete;
  SoundMachine& operator=(const SoundMachine&) = delete;

  machine::MachineConfig withDirectory(machine::MachineConfig config) const {
    config.currentDirectory = directory;
    return config;
  }
  void writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(directory / name, std::ios::binary) << bytes;
  }
  // The bytes written to `port`, in order.
  std::vector<int> writesTo(int port) const {
    std::vector<int> values;
    for (const std::string& line : trace) {
      unsigned tracedPort = 0, value = 0;
      if (std::sscanf(line.c_str(), "out %x %x", &tracedPort, &value) == 2 &&
          static_cast<int>(tracedPort) == port) {
        values.push_back(static_cast<int>(value));
      }
    }
    return values;
  }

  fs::path directory;
  testing_support::PlayingHost host;
  machine::Machine machine;
  std::vector<std::string> trace;
};

// A WAV file as the tests want it, field by field, so that any field can be made wrong.
struct WaveFile {
  std::string riffId = "RIFF";
  std::string formType = "WAVE";
  std::string formatId = "fmt ";
  int32_t formatLength = 16;
  int16_t formatTag = 1;
  int16_t channelCount = 1;
  int32_t sampleRate = 11025;
  int32_t byteRate = 11025;
  int16_t blockAlign = 1;
  int16_t bitsPerSample = 8;
  std::string extension;         // bytes after the 16 of the format chunk
  std::string chunksBeforeData;  // e.g. a fact chunk, written as it is
  std::string dataId = "data";
  int32_t dataLength = -1;  // -1: the samples' length
  std::string samples;

  static std::string number(int64_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
  }
  std::string bytes() const {
    const int32_t length = dataLength >= 0 ? dataLength : static_cast<int32_t>(samples.size());
    return riffId + number(36 + static_cast<int64_t>(samples.size()), 4) + formType + formatId +
           number(formatLength, 4) + number(formatTag, 2) + number(channelCount, 2) +
           number(sampleRate, 4) + number(byteRate, 4) + number(blockAlign, 2) +
           number(bitsPerSample, 2) + extension + chunksBeforeData + dataId + number(length, 4) +
           samples;
  }
};

// `count` sample bytes that differ from their neighbours.
inline std::string rampSamples(int count) {
  std::string samples;
  for (int i = 0; i < count; ++i) samples += static_cast<char>((i * 7 + 3) & 0xFF);
  return samples;
}

}  // namespace sound_testing
