// Plays queued audio into the void, at the pace the sound would take on a real device.
#pragma once

#include <cstdint>
#include <deque>

namespace host::sdl {

// Counts queued bytes as played as time passes, each chunk at its own byte rate, one after another.
class SilentAudio {
 public:
  // Adds `lengthBytes` bytes played at `bytesPerSecond`, queued at `nowSeconds`.
  void queue(uint64_t lengthBytes, double bytesPerSecond, double nowSeconds);

  // How many queued bytes have been played by `nowSeconds` (never less than an earlier answer).
  uint64_t bytesPlayed(double nowSeconds);

 private:
  // One queued chunk still playing or waiting.
  struct Chunk {
    uint64_t lengthBytes = 0;
    double bytesPerSecond = 1;
  };

  // Retires the chunks that have ended by `nowSeconds`.
  void advance(double nowSeconds);

  std::deque<Chunk> chunks_;
  double frontStartSeconds_ = 0;  // when the front chunk began to play
  uint64_t bytesOfEndedChunks_ = 0;
  uint64_t lastAnswer_ = 0;
};

}  // namespace host::sdl
