// Audio paced by a clock: how much of what was queued a real card would have played by now.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace machine {

// Plays queued bytes one after another, each chunk at its own rate, on the machine's clock. It
// keeps only the chunks not yet played to their end, whoever asks how far it got.
class PacedAudio {
 public:
  // Queues `byteCount` bytes at `nowSeconds`; they start then, or when the chunk before ends.
  // The chunks played by then are let go, so the queue holds no more than is still playing.
  void queue(uint64_t byteCount, int rateHz, int channelCount, double nowSeconds);

  // How many of the bytes queued so far have been played by `nowSeconds`.
  uint64_t bytesPlayed(double nowSeconds) const;

  // How many chunks are still held: not yet known to be played to their end.
  size_t heldChunkCount() const { return playing_.size(); }

 private:
  struct Chunk {
    double startSeconds = 0;
    double bytesPerSecond = 0;
    uint64_t byteCount = 0;
  };
  // The bytes of `chunk` played by `nowSeconds`, all of them once it has ended.
  static uint64_t playedOf(const Chunk& chunk, double nowSeconds);

  std::deque<Chunk> playing_;         // chunks not yet known to be played to their end
  uint64_t bytesOfPlayedChunks_ = 0;  // bytes of the chunks taken off `playing_`
  double queueEndSeconds_ = 0;        // when the last queued chunk ends
};

}  // namespace machine
