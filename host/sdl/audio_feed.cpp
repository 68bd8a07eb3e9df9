// Chunked 8-bit audio through SDL's audio streams, with a count of the source bytes played.
#include "host/sdl/audio_feed.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace host::sdl {
namespace {

// Silence in unsigned 8-bit samples.
constexpr uint8_t sourceSilence = 0x80;

// Frames of silence that push every real sample out of SDL's resampler. SDL keeps back some
// hundred frames (more when shrinking the rate) and its flush does not always release them; any
// surplus silence is cut off by the count of the run's sound.
uint64_t tailPaddingFrames(int sourceRateHz, int deviceRateHz) {
  const uint64_t rateMultiple =
      static_cast<uint64_t>(sourceRateHz + deviceRateHz - 1) / static_cast<uint64_t>(deviceRateHz);
  return 1024 * std::max<uint64_t>(rateMultiple, 1) + 64;
}

}  // namespace

AudioFeed::AudioFeed(const DeviceFormat& device)
    : device_(device),
      deviceFrameBytes_(std::max(1, SDL_AUDIO_BITSIZE(device.format) / 8 * device.channelCount)),
      silenceByte_(SDL_AUDIO_ISSIGNED(device.format) ? 0x00 : 0x80) {}

void AudioFeed::queue(std::span<const uint8_t> bytes, int rateHz, int channelCount) {
  if (bytes.empty()) return;
  if (rateHz <= 0 || (channelCount != 1 && channelCount != 2)) {
    throw std::invalid_argument("audio chunk with rate " + std::to_string(rateHz) + " Hz and " +
                                std::to_string(channelCount) + " channels");
  }
  const bool joinsLastRun = !runs_.empty() && !runs_.back().ended &&
                            runs_.back().rateHz == rateHz &&
                            runs_.back().channelCount == channelCount;
  if (!joinsLastRun) {
    if (!runs_.empty() && !runs_.back().ended) endLastRun();
    AudioStreamHandle stream(
        SDL_NewAudioStream(AUDIO_U8, static_cast<Uint8>(channelCount), rateHz, device_.format,
                           static_cast<Uint8>(device_.channelCount), device_.rateHz));
    if (!stream) throw std::runtime_error(std::string("audio conversion: ") + SDL_GetError());
    Run& run = runs_.emplace_back();
    run.stream = std::move(stream);
    run.rateHz = rateHz;
    run.channelCount = channelCount;
  }
  Run& run = runs_.back();
  run.sourceBytesPut += bytes.size();
  sourceBytesQueued_ += bytes.size();
  // Streams take whole frames only, so a stereo left byte waits for its right one.
  if (!run.partialFrame.empty()) {
    run.partialFrame.push_back(bytes.front());
    SDL_AudioStreamPut(run.stream.get(), run.partialFrame.data(), 2);
    run.partialFrame.clear();
    bytes = bytes.subspan(1);
  }
  const size_t wholeBytes = bytes.size() - bytes.size() % static_cast<size_t>(channelCount);
  if (wholeBytes > 0) {
    SDL_AudioStreamPut(run.stream.get(), bytes.data(), static_cast<int>(wholeBytes));
  }
  if (wholeBytes < bytes.size()) run.partialFrame.push_back(bytes.back());
}

void AudioFeed::endLastRun() {
  Run& run = runs_.back();
  run.ended = true;
  run.partialFrame.clear();
  const uint64_t sourceFrames = run.sourceBytesPut / static_cast<uint64_t>(run.channelCount);
  const uint64_t deviceFrames = (sourceFrames * static_cast<uint64_t>(device_.rateHz) +
                                 static_cast<uint64_t>(run.rateHz) / 2) /
                                static_cast<uint64_t>(run.rateHz);
  run.deviceBytesOfSound = deviceFrames * static_cast<uint64_t>(deviceFrameBytes_);
  const std::vector<uint8_t> silence(
      tailPaddingFrames(run.rateHz, device_.rateHz) * static_cast<uint64_t>(run.channelCount),
      sourceSilence);
  SDL_AudioStreamPut(run.stream.get(), silence.data(), static_cast<int>(silence.size()));
  SDL_AudioStreamFlush(run.stream.get());
}

size_t AudioFeed::takeFromFront(std::span<uint8_t> out) {
  Run& front = runs_.front();
  uint64_t wantBytes = out.size() - out.size() % static_cast<size_t>(deviceFrameBytes_);
  if (front.ended) {
    wantBytes = std::min(wantBytes, front.deviceBytesOfSound -
                                        std::min(front.deviceBytesOfSound, front.deviceBytesTaken));
  }
  if (wantBytes == 0) return 0;
  const int got = SDL_AudioStreamGet(front.stream.get(), out.data(), static_cast<int>(wantBytes));
  if (got <= 0) return 0;
  front.deviceBytesTaken += static_cast<uint64_t>(got);
  return static_cast<size_t>(got);
}

void AudioFeed::fill(std::span<uint8_t> out) {
  size_t filled = 0;
  while (filled < out.size() && !runs_.empty()) {
    filled += takeFromFront(out.subspan(filled));
    if (filled >= out.size()) break;
    Run& front = runs_.front();
    if (front.ended) {
      // Its sound is all out (the rest of the stream is padding): every byte of it is played.
      sourceBytesOfFinishedRuns_ += front.sourceBytesPut;
      runs_.pop_front();
    } else {
      // The last run ran dry: nothing follows in time, so let its tail out now.
      endLastRun();
    }
  }
  std::memset(out.data() + filled, silenceByte_, out.size() - filled);
}

uint64_t AudioFeed::playedOf(const Run& run) const {
  const uint64_t sourceBytesPerSecond =
      static_cast<uint64_t>(run.rateHz) * static_cast<uint64_t>(run.channelCount);
  const uint64_t deviceBytesPerSecond =
      static_cast<uint64_t>(device_.rateHz) * static_cast<uint64_t>(deviceFrameBytes_);
  const uint64_t proportional = run.deviceBytesTaken * sourceBytesPerSecond / deviceBytesPerSecond;
  return std::min(proportional, run.sourceBytesPut);
}

uint64_t AudioFeed::sourceBytesPlayed() const {
  uint64_t played = sourceBytesOfFinishedRuns_;
  for (const Run& run : runs_) played += playedOf(run);
  return played;
}

}  // namespace host::sdl
