// A scripted host that plays queued audio on its virtual clock and keeps what it was given.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/scripted_host.h"

namespace testing_support {

// Plays each queued chunk at its rate after the one before, as a sound device would.
class PlayingHost : public ScriptedHost {
 public:
  // One queueAudio call.
  struct Chunk {
    std::vector<uint8_t> bytes;
    int rateHz = 0;
    int channelCount = 0;
    double startSeconds = 0;  // when it begins to play: at once, or when the chunk before ends
    bool speakerOn = false;   // whether the speaker was on when it was queued
  };

  void queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) override {
    Chunk chunk{{bytes.begin(), bytes.end()}, rateHz, channelCount, 0, speakerIsOn};
    chunk.startSeconds = std::max(nowSeconds, queueEndSeconds);
    queueEndSeconds =
        chunk.startSeconds + static_cast<double>(bytes.size()) / (rateHz * channelCount);
    chunks.push_back(std::move(chunk));
  }

  void speaker(bool on) override {
    speakerIsOn = on;
    speakerCalls.push_back(on);
  }

  void textPrinted(int row, int column, int, std::string_view cp437Text) override {
    printed.push_back({row, column, std::string(cp437Text)});
  }

  // Every byte queued so far, in order.
  std::vector<uint8_t> allBytes() const {
    std::vector<uint8_t> bytes;
    for (const Chunk& chunk : chunks)
      bytes.insert(bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
    return bytes;
  }

  // One text the program printed.
  struct Printed {
    int row = 0;
    int column = 0;
    std::string text;
  };

  std::vector<Chunk> chunks;
  std::vector<Printed> printed;
  std::vector<bool> speakerCalls;
  bool speakerIsOn = false;
  double queueEndSeconds = 0;
};

}  // namespace testing_support
