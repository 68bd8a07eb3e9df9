// Clock-paced silent playing for hosts without an audio device.
#include "host/sdl/silent_audio.h"

#include <algorithm>
#include <cmath>

namespace host::sdl {

void SilentAudio::queue(uint64_t lengthBytes, double bytesPerSecond, double nowSeconds) {
  if (lengthBytes == 0 || !(bytesPerSecond > 0)) return;
  advance(nowSeconds);
  // A chunk that finds nothing playing starts now, not when the last one ended.
  if (chunks_.empty()) frontStartSeconds_ = nowSeconds;
  chunks_.push_back(Chunk{.lengthBytes = lengthBytes, .bytesPerSecond = bytesPerSecond});
}

void SilentAudio::advance(double nowSeconds) {
  while (!chunks_.empty()) {
    const Chunk& front = chunks_.front();
    const double endSeconds =
        frontStartSeconds_ + static_cast<double>(front.lengthBytes) / front.bytesPerSecond;
    if (endSeconds > nowSeconds) break;
    bytesOfEndedChunks_ += front.lengthBytes;
    frontStartSeconds_ = endSeconds;
    chunks_.pop_front();
  }
}

uint64_t SilentAudio::bytesPlayed(double nowSeconds) {
  advance(nowSeconds);
  uint64_t played = bytesOfEndedChunks_;
  if (!chunks_.empty()) {
    const Chunk& front = chunks_.front();
    const double elapsedSeconds = std::max(0.0, nowSeconds - frontStartSeconds_);
    // The tiny allowance keeps 2.05 s - 2.0 s at 1000 bytes a second from coming out as 49.
    const auto partBytes =
        static_cast<uint64_t>(std::floor(elapsedSeconds * front.bytesPerSecond + 1e-6));
    played += std::min(partBytes, front.lengthBytes);
  }
  lastAnswer_ = std::max(lastAnswer_, played);
  return lastAnswer_;
}

}  // namespace host::sdl
