// The continuous device stream: one resampler per run of same-rate blocks, a steady lead over
// the device, and a held, slowly fading level wherever the program has nothing to play yet.
#include "host/sdl/audio_feed.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace host::sdl {
namespace {

// A lead this far below its aim means the program paused between blocks: the gap is filled by
// holding the last input, so the device never runs dry in the middle of a sound.
constexpr double refillBelowAimShare = 0.5;
// The stretch corrects a stray lead over about this long, never by more than `maxStretch`, so
// the pitch stays where the ear cannot tell.
constexpr double correctionSeconds = 1.0;
constexpr double maxStretch = 0.01;
// Where the stream runs dry the last level is held this long, then let down to zero.
constexpr double dryHoldSeconds = 0.020;
constexpr double dryFadeSeconds = 0.050;
// A change of gain, and the way back into the stream after a pause, take this long.
constexpr double rampSeconds = 0.005;
// Read-out frames are dropped from the front of the buffer once this many have gathered.
constexpr size_t compactAfterSamples = 1 << 16;
// Requests this close together are one: a device that asks ahead asks for several buffers at
// once, and the stream must then hold all of them and a little more.
constexpr double burstJoinSeconds = 0.002;
constexpr double aboveBurstSeconds = 0.010;
// The largest burst is forgotten over about this long, so one odd request leaves no lasting lag;
// the lead never aims beyond `largestAimSeconds`.
constexpr double burstMemorySeconds = 5.0;
constexpr double largestAimSeconds = 0.250;
// A device that let this much more time pass than it asked for had nothing to play meanwhile
// (a sound server that called late): what was due then is skipped. Slower drift, a device clock
// a little behind, is forgotten over `owedMemorySeconds` and left to the stretch.
constexpr double skipAfterOwedSeconds = 0.060;
constexpr double owedMemorySeconds = 1.0;

int16_t sampleOf(uint8_t byte) {
  return static_cast<int16_t>((byte - 128) * 256);
}

}  // namespace

AudioFeed::AudioFeed(const FeedTiming& timing) : timing_(timing) {
  if (timing_.deviceRateHz <= 0) throw std::invalid_argument("audio device without a rate");
}

void AudioFeed::queue(std::span<const uint8_t> bytes, int rateHz, int channelCount,
                      double nowSeconds) {
  if (rateHz <= 0 || (channelCount != 1 && channelCount != 2)) {
    throw std::invalid_argument("audio chunk with rate " + std::to_string(rateHz) + " Hz and " +
                                std::to_string(channelCount) + " channels");
  }
  if (bytes.empty()) return;
  if (run_ && run_->rateHz != rateHz) drainRun();
  const bool freshRun = !run_;
  const double leadBefore = leadSeconds(nowSeconds);
  if (freshRun) startRun(rateHz, channelCount);
  Run& run = *run_;
  if (run.channelCount != channelCount) run.partialLeft.reset();
  run.channelCount = channelCount;

  std::vector<int16_t> input;
  input.reserve(bytes.size() * 2 + 2);
  if (channelCount == 1) {
    for (const uint8_t byte : bytes) input.insert(input.end(), 2, sampleOf(byte));
  } else {
    // A stereo left byte at the end of one chunk pairs with the right byte starting the next.
    size_t at = 0;
    if (run.partialLeft) {
      input.push_back(sampleOf(*run.partialLeft));
      input.push_back(sampleOf(bytes[0]));
      run.partialLeft.reset();
      at = 1;
    }
    for (; at + 1 < bytes.size(); at += 2) {
      input.push_back(sampleOf(bytes[at]));
      input.push_back(sampleOf(bytes[at + 1]));
    }
    if (at < bytes.size()) run.partialLeft = bytes[at];
  }
  if (input.empty()) return;

  if (!freshRun) {
    if (leadBefore < aimSeconds() * refillBelowAimShare) {
      holdInput(static_cast<size_t>((aimSeconds() - leadBefore) * rateHz));
    }
    steer(nowSeconds);
  }
  converted_.clear();
  run.resampler->process(input, converted_);
  run.lastInput = {input[input.size() - 2], input[input.size() - 1]};
  if (freshRun && converted_.size() >= 2) {
    // A new run begins a lead ahead of the device, reached by a ramp from the level it hears now.
    const double missingSeconds = aimSeconds() - leadBefore;
    const auto rampFrames =
        static_cast<size_t>(std::max(0.0, missingSeconds) * timing_.deviceRateHz);
    std::array<int, 2> from = heldLevel_;
    if (waitingFrames() > 0) {
      from = {stream_[stream_.size() - 2], stream_[stream_.size() - 1]};
    } else if (dry_) {
      from = {dryLevel(0), dryLevel(1)};
    }
    for (size_t frame = 0; frame < rampFrames; ++frame) {
      const double share = static_cast<double>(frame + 1) / static_cast<double>(rampFrames + 1);
      for (int side = 0; side < 2; ++side) {
        const double level = from[side] + (converted_[side] - from[side]) * share;
        stream_.push_back(static_cast<int16_t>(std::lround(level)));
      }
    }
  }
  stream_.insert(stream_.end(), converted_.begin(), converted_.end());
}

void AudioFeed::startRun(int rateHz, int channelCount) {
  run_.emplace();
  run_->resampler = std::make_unique<Resampler>(rateHz, timing_.deviceRateHz);
  run_->rateHz = rateHz;
  run_->channelCount = channelCount;
  stretch_ = 0;
}

void AudioFeed::holdInput(size_t frameCount) {
  if (frameCount == 0) return;
  std::vector<int16_t> held(frameCount * 2);
  for (size_t frame = 0; frame < frameCount; ++frame) {
    held[frame * 2] = run_->lastInput[0];
    held[frame * 2 + 1] = run_->lastInput[1];
  }
  converted_.clear();
  run_->resampler->process(held, converted_);
  stream_.insert(stream_.end(), converted_.begin(), converted_.end());
}

void AudioFeed::drainRun() {
  // Twice the filter's delay of held input brings every real frame out.
  holdInput(static_cast<size_t>(run_->resampler->heldBackFrames()) * 2);
  run_.reset();
}

double AudioFeed::leadSeconds(double nowSeconds) const {
  const double rate = timing_.deviceRateHz;
  double frames = static_cast<double>(waitingFrames());
  if (run_) frames += run_->resampler->heldBackFrames() * rate / run_->rateHz;
  // The device plays its last request over the time since it asked.
  const double playedSinceFill = std::max(0.0, nowSeconds - lastFillSeconds_) * rate;
  frames += std::max(0.0, static_cast<double>(lastFillFrames_) - playedSinceFill);
  return frames / rate;
}

void AudioFeed::steer(double nowSeconds) {
  const double error = leadSeconds(nowSeconds) - aimSeconds();
  stretch_ = std::clamp(-error / correctionSeconds, -maxStretch, maxStretch);
  run_->resampler->setStretch(stretch_);
}

double AudioFeed::aimSeconds() const {
  return std::min(largestAimSeconds,
                  std::max(timing_.leadSeconds, burstSeconds_ + aboveBurstSeconds));
}

void AudioFeed::followDevice(size_t frames, double nowSeconds) {
  const double rate = timing_.deviceRateHz;
  if (filledBefore_) {
    const double sinceSeconds = std::max(0.0, nowSeconds - lastFillSeconds_);
    burstFrames_ = sinceSeconds < burstJoinSeconds ? burstFrames_ + frames : frames;
    burstSeconds_ = std::max(burstSeconds_ * std::exp(-sinceSeconds / burstMemorySeconds),
                             static_cast<double>(burstFrames_) / rate);
    // Only time the device let pass while sound was waiting for it counts: a quiet or resting
    // device owes nothing.
    if (lastFillHadSound_) {
      owedFrames_ = owedFrames_ * std::exp(-sinceSeconds / owedMemorySeconds) +
                    sinceSeconds * rate - static_cast<double>(lastFillFrames_);
      owedFrames_ = std::max(owedFrames_, -rate);
    } else {
      owedFrames_ = 0;
    }
  }
  filledBefore_ = true;
  lastFillSeconds_ = nowSeconds;
  lastFillFrames_ = frames;
}

void AudioFeed::skipWhatTheDeviceMissed() {
  const double aimFrames = aimSeconds() * timing_.deviceRateHz;
  const auto waiting = static_cast<double>(waitingFrames());
  if (owedFrames_ < skipAfterOwedSeconds * timing_.deviceRateHz || waiting <= aimFrames) return;
  const auto skipFrames = static_cast<size_t>(std::min(owedFrames_, waiting - aimFrames));
  readAt_ += skipFrames * 2;
  owedFrames_ -= static_cast<double>(skipFrames);
  // The stream goes on from the level the device heard last, as after a pause.
  pausedLevel_ = heldLevel_;
  rampFromPauseFrames_ = 0;
}

void AudioFeed::fill(std::span<int16_t> out, double nowSeconds) {
  const size_t frames = out.size() / 2;
  followDevice(frames, nowSeconds);
  if (paused_) {
    fillDry(out);
    applyGain(out);
    lastFillHadSound_ = false;
    return;
  }
  skipWhatTheDeviceMissed();
  size_t done = 0;
  while (done < frames) {
    if (waitingFrames() == 0) {
      // Nothing follows in time: let the run's last frames out, then hold and fade.
      if (run_) {
        drainRun();
        continue;
      }
      fillDry(out.subspan(done * 2, (frames - done) * 2));
      break;
    }
    const size_t take = std::min(waitingFrames(), frames - done);
    std::copy_n(stream_.begin() + static_cast<std::ptrdiff_t>(readAt_), take * 2,
                out.begin() + static_cast<std::ptrdiff_t>(done * 2));
    if (rampFromPauseFrames_) rampFromPause(out.subspan(done * 2, take * 2));
    readAt_ += take * 2;
    done += take;
    heldLevel_ = {stream_[readAt_ - 2], stream_[readAt_ - 1]};
    dryFrames_ = 0;
    dry_ = false;
  }
  lastFillHadSound_ = !dry_;
  if (readAt_ >= compactAfterSamples && readAt_ * 2 >= stream_.size()) {
    stream_.erase(stream_.begin(), stream_.begin() + static_cast<std::ptrdiff_t>(readAt_));
    readAt_ = 0;
  }
  applyGain(out);
}

void AudioFeed::setGain(double gain) {
  targetGain_ = std::clamp(gain, 0.0, 1.0);
}

void AudioFeed::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // A stream that went on at once would jump from the faded level to its own.
  if (!paused && waitingFrames() > 0) {
    pausedLevel_ = {dryLevel(0), dryLevel(1)};
    rampFromPauseFrames_ = 0;
  }
}

bool AudioFeed::quiet() const {
  return !run_ && waitingFrames() == 0 && dry_ && dryLevel(0) == 0 && dryLevel(1) == 0;
}

void AudioFeed::rampFromPause(std::span<int16_t> frames) {
  const auto rampFrames = static_cast<size_t>(rampSeconds * timing_.deviceRateHz);
  size_t& doneFrames = *rampFromPauseFrames_;
  for (size_t at = 0; at + 1 < frames.size() && doneFrames < rampFrames; at += 2, ++doneFrames) {
    const double share = static_cast<double>(doneFrames + 1) / static_cast<double>(rampFrames + 1);
    for (size_t side = 0; side < 2; ++side) {
      const double level = pausedLevel_[side] + (frames[at + side] - pausedLevel_[side]) * share;
      frames[at + side] = static_cast<int16_t>(std::lround(level));
    }
  }
  if (doneFrames >= rampFrames) rampFromPauseFrames_.reset();
}

void AudioFeed::applyGain(std::span<int16_t> out) {
  if (gain_ == 1 && targetGain_ == 1) return;
  const double step = 1.0 / (rampSeconds * timing_.deviceRateHz);
  for (size_t at = 0; at + 1 < out.size(); at += 2) {
    gain_ = gain_ < targetGain_ ? std::min(targetGain_, gain_ + step)
                                : std::max(targetGain_, gain_ - step);
    out[at] = static_cast<int16_t>(std::lround(out[at] * gain_));
    out[at + 1] = static_cast<int16_t>(std::lround(out[at + 1] * gain_));
  }
}

int AudioFeed::dryLevel(int side) const {
  const double holdFrames = dryHoldSeconds * timing_.deviceRateHz;
  const double fadeFrames = dryFadeSeconds * timing_.deviceRateHz;
  const double fading = static_cast<double>(dryFrames_) - holdFrames;
  if (fading <= 0) return heldLevel_[side];
  if (fading >= fadeFrames) return 0;
  return static_cast<int>(std::lround(heldLevel_[side] * (1.0 - fading / fadeFrames)));
}

void AudioFeed::fillDry(std::span<int16_t> out) {
  dry_ = true;
  rampFromPauseFrames_.reset();
  for (size_t at = 0; at + 1 < out.size(); at += 2) {
    out[at] = static_cast<int16_t>(dryLevel(0));
    out[at + 1] = static_cast<int16_t>(dryLevel(1));
    ++dryFrames_;
  }
}

}  // namespace host::sdl
