// Audio device setup and the silent fallback of the SDL host.
#include "host/sdl/sdl_audio.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace host::sdl {
namespace {

// About 20 ms of buffer, as the power of two of frames nearest to it (1024 at 48 kHz).
Uint16 bufferFramesFor(int rateHz) {
  const int targetFrames = rateHz / 50;
  int frames = 256;
  while (frames * 2 <= targetFrames) frames *= 2;
  if (targetFrames - frames > frames * 2 - targetFrames) frames *= 2;
  return static_cast<Uint16>(std::min(frames, 8192));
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

SdlAudio::SdlAudio(Clock clock) : clock_(std::move(clock)) {
  if (const auto whyNot = openDevice()) {
    std::cerr << "kopflos: no audio device (" << *whyNot << "); playing silently\n";
  }
}

SdlAudio::~SdlAudio() {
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
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (device_ == 0) return std::string(SDL_GetError());
  feed_.emplace(DeviceFormat{
      .format = obtained.format, .channelCount = obtained.channels, .rateHz = obtained.freq});
  SDL_PauseAudioDevice(device_, 0);
  return std::nullopt;
}

void SDLCALL SdlAudio::fillCallback(void* self, Uint8* stream, int lengthBytes) {
  auto& audio = *static_cast<SdlAudio*>(self);
  const std::lock_guard lock(audio.feedMutex_);
  audio.feed_->fill(std::span<uint8_t>(stream, static_cast<size_t>(lengthBytes)));
}

void SdlAudio::queue(std::span<const uint8_t> bytes, int rateHz, int channelCount) {
  if (rateHz <= 0 || (channelCount != 1 && channelCount != 2)) {
    throw std::invalid_argument("audio chunk with rate " + std::to_string(rateHz) + " Hz and " +
                                std::to_string(channelCount) + " channels");
  }
  if (feed_) {
    const std::lock_guard lock(feedMutex_);
    feed_->queue(bytes, rateHz, channelCount);
  } else {
    silentPlayer_.queue(bytes.size(), static_cast<double>(rateHz) * channelCount, clock_());
  }
}

uint64_t SdlAudio::bytesPlayed() {
  if (feed_) {
    const std::lock_guard lock(feedMutex_);
    return feed_->sourceBytesPlayed();
  }
  return silentPlayer_.bytesPlayed(clock_());
}

}  // namespace host::sdl
