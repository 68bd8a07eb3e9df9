// Audio device setup and the sound stream of the SDL host.
#include "host/sdl/sdl_audio.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace host::sdl {
namespace {

// About 10 ms of buffer: short enough to keep the sound close to the picture, long enough
// for the audio thread. Whole milliseconds, so drivers that pace by the millisecond keep time.
Uint16 bufferFramesFor(int rateHz) {
  return static_cast<Uint16>(std::max(64, rateHz / 100));
}

// The rate the default output device prefers, or 48 kHz when SDL cannot tell.
int preferredRateHz() {
  char* name = nullptr;
  SDL_AudioSpec deviceFormat{};
  if (SDL_GetDefaultAudioInfo(&name, &deviceFormat, 0) != 0) return 48000;
  SDL_free(name);
  return deviceFormat.freq > 0 ? deviceFormat.freq : 48000;
}

}  // namespace

SdlAudio::SdlAudio(Clock realClock) : clock_(std::move(realClock)) {
  if (const auto whyNot = openDevice()) {
    std::cerr << "kopflos: no audio device (" << *whyNot << "); playing silently\n";
  }
}

SdlAudio::~SdlAudio() {
  // Closing waits for the device's thread, which a held lock would keep waiting.
  if (resting_) SDL_UnlockAudioDevice(device_);
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

std::optional<std::string> SdlAudio::openDevice() {
  subsystem_ = std::make_unique<SubsystemGuard>(SDL_INIT_AUDIO);
  if (!subsystem_->ok()) return std::string(SDL_GetError());
  const char* driver = SDL_GetCurrentAudioDriver();
  // The dummy driver swallows sound without playing it: treat it as no device at all.
  if (driver == nullptr || std::strcmp(driver, "dummy") == 0) return "dummy audio driver";
  const int rateHz = preferredRateHz();
  SDL_AudioSpec wanted{};
  wanted.freq = rateHz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = bufferFramesFor(rateHz);
  wanted.callback = &SdlAudio::fillCallback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // The feed makes 16-bit stereo; SDL converts should the device want another format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) return std::string(SDL_GetError());
  deviceBufferFrames_ = obtained.samples;
  deviceRateHz_ = obtained.freq;
  // The stream runs a device buffer and a little more ahead, so the next block is always in.
  const double bufferSeconds = static_cast<double>(obtained.samples) / obtained.freq;
  feed_.emplace(FeedTiming{.deviceRateHz = obtained.freq,
                           .leadSeconds = std::max(0.030, 2 * bufferSeconds + 0.010)});
  SDL_PauseAudioDevice(device_, 0);
  return std::nullopt;
}

void SDLCALL SdlAudio::fillCallback(void* self, Uint8* stream, int lengthBytes) {
  auto& audio = *static_cast<SdlAudio*>(self);
  const double nowSeconds = audio.clock_();
  // The device was opened for 16-bit samples, so its buffer holds whole int16 values.
  auto* samples = reinterpret_cast<int16_t*>(stream);
  const std::lock_guard lock(audio.feedMutex_);
  audio.feed_->fill(std::span<int16_t>(samples, static_cast<size_t>(lengthBytes) / 2), nowSeconds);
}

void SdlAudio::queue(std::span<const uint8_t> bytes, int rateHz, int channelCount) {
  if (rateHz <= 0 || (channelCount != 1 && channelCount != 2)) {
    throw std::invalid_argument("audio chunk with rate " + std::to_string(rateHz) + " Hz and " +
                                std::to_string(channelCount) + " channels");
  }
  if (!feed_) return;
  const double realSeconds = clock_();
  {
    const std::lock_guard lock(feedMutex_);
    feed_->queue(bytes, rateHz, channelCount, realSeconds);
  }
  quietSinceSeconds_.reset();
  if (resting_) {
    // The device's thread was held just before it asks for samples: it asks at once, and the
    // chunk is there, a lead ahead as after any quiet.
    resting_ = false;
    SDL_UnlockAudioDevice(device_);
  }
}

void SdlAudio::restIfQuiet(double nowSeconds) {
  if (!feed_ || resting_) return;
  bool quiet = false;
  {
    const std::lock_guard lock(feedMutex_);
    quiet = feed_->quiet();
  }
  if (!quiet) {
    quietSinceSeconds_.reset();
    return;
  }
  if (!quietSinceSeconds_) quietSinceSeconds_ = nowSeconds;
  if (nowSeconds - *quietSinceSeconds_ < restAfterQuietSeconds) return;
  // SDL's thread goes on waking for a paused device; one that waits for the device's lock does not.
  SDL_LockAudioDevice(device_);
  resting_ = true;
}

void SdlAudio::setVolume(int volumePercent, bool muted) {
  if (!feed_) return;
  const std::lock_guard lock(feedMutex_);
  feed_->setGain(muted ? 0.0 : std::clamp(volumePercent, 0, 100) / 100.0);
}

void SdlAudio::setPaused(bool paused) {
  if (!feed_) return;
  const std::lock_guard lock(feedMutex_);
  feed_->setPaused(paused);
}

}  // namespace host::sdl
