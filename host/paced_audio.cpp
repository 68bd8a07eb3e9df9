// Counts the bytes of queued audio played so far by a clock, as a card plays them one after
// another.
#include "host/paced_audio.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// Clock values are sums of doubles; a byte due at exactly `now` counts as played although the
// sum may land a hair before it.
constexpr double roundingBytes = 1e-6;

}  // namespace

void PacedAudio::queue(uint64_t byteCount, int rateHz, int channelCount, double nowSeconds) {
  if (byteCount == 0) return;
  Chunk chunk;
  chunk.startSeconds = std::max(nowSeconds, queueEndSeconds_);
  chunk.bytesPerSecond = static_cast<double>(std::max(rateHz, 1)) * std::max(channelCount, 1);
  chunk.byteCount = byteCount;
  queueEndSeconds_ = chunk.startSeconds + static_cast<double>(byteCount) / chunk.bytesPerSecond;
  playing_.push_back(chunk);
}

uint64_t PacedAudio::bytesPlayed(double nowSeconds) {
  uint64_t played = bytesOfPlayedChunks_;
  while (!playing_.empty()) {
    const Chunk& chunk = playing_.front();
    const double elapsedSeconds = nowSeconds - chunk.startSeconds;
    if (elapsedSeconds <= 0) break;
    const double bytes = std::floor(elapsedSeconds * chunk.bytesPerSecond + roundingBytes);
    if (bytes < static_cast<double>(chunk.byteCount)) {
      played += static_cast<uint64_t>(bytes);
      break;
    }
    // Played to its end: later calls need not look at it again.
    bytesOfPlayedChunks_ += chunk.byteCount;
    played += chunk.byteCount;
    playing_.pop_front();
  }
  return played;
}

}  // namespace host
