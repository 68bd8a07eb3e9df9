// Audio paced by a clock: how much of what was queued a real card would have played by now.
#pragma once

#include <cstdint>
#include <deque>

namespace host {

// Plays queued bytes one after another, each chunk at its own rate, on the host's clock.
class PacedAudio {
 public:
  // Queues `byteCount` bytes at `nowSeconds`; they start then, or when the chunk before ends.
  void queue(uint64_t byteCount, int rateHz, int channelCount, double nowSeconds);

  // How many of the bytes queued so far have been played by `nowSeconds`.
  uint64_t bytesPlayed(double nowSeconds);

 private:
  struct Chunk {
    double startSeconds = 0;
    double bytesPerSecond = 0;
    uint64_t byteCount = 0;
  };
  std::deque<Chunk> playing_;         // chunks not yet known to be played to their end
  uint64_t bytesOfPlayedChunks_ = 0;  // bytes of the chunks taken off `playing_`
  double queueEndSeconds_ = 0;        // when the last queued chunk ends
};

}  // namespace host
