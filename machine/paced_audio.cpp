// Counts the bytes of queued audio played so far by a clock, as a card plays them one after
// another.
#include "machine/paced_audio.h"

#include <algorithm>
#include <cmath>

namespace machine {
namespace {

// Clock values are sums of doubles; a byte due at exactly `now` counts as played although the
// sum may land a hair before it.
constexpr double roundingBytes = 1e-6;

}  // namespace

uint64_t PacedAudio::playedOf(const Chunk& chunk, double nowSeconds) {
  const double elapsedSeconds = nowSeconds - chunk.startSeconds;
  if (elapsedSeconds <= 0) return 0;
  const double bytes = std::floor(elapsedSeconds * chunk.bytesPerSecond + roundingBytes);
  return bytes < static_cast<double>(chunk.byteCount) ? static_cast<uint64_t>(bytes)
                                                      : chunk.byteCount;
}

void PacedAudio::queue(uint64_t byteCount, int rateHz, int channelCount, double nowSeconds) {
  if (byteCount == 0) return;
  // The machine's time never goes back, so a chunk played to its end stays played.
  while (!playing_.empty() &&
         playedOf(playing_.front(), nowSeconds) == playing_.front().byteCount) {
    bytesOfPlayedChunks_ += playing_.front().byteCount;
    playing_.pop_front();
  }
  Chunk chunk;
  chunk.startSeconds = std::max(nowSeconds, queueEndSeconds_);
  chunk.bytesPerSecond = static_cast<double>(std::max(rateHz, 1)) * std::max(channelCount, 1);
  chunk.byteCount = byteCount;
  queueEndSeconds_ = chunk.startSeconds + static_cast<double>(byteCount) / chunk.bytesPerSecond;
  playing_.push_back(chunk);
}

uint64_t PacedAudio::bytesPlayed(double nowSeconds) const {
  uint64_t played = bytesOfPlayedChunks_;
  for (const Chunk& chunk : playing_) {
    const uint64_t bytes = playedOf(chunk, nowSeconds);
    played += bytes;
    if (bytes < chunk.byteCount) break;
  }
  return played;
}

}  // namespace machine
