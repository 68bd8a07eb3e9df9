// The SDL host's sound: an audio device fed one continuous stream, or silence paced by a clock.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "host/sdl/audio_feed.h"
#include "host/sdl/sdl_handles.h"

namespace host::sdl {

// Plays 8-bit sample chunks and says how much of them has been played.
class SdlAudio {
 public:
  // Where the device's stream reads the real time, in seconds; called from the audio thread
  // too, so it must be safe to call from any thread.
  using Clock = std::function<double()>;

  // Opens the default device at its preferred rate; without one, plays silently and says so
  // once on standard error.
  explicit SdlAudio(Clock realClock);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Queues unsigned 8-bit `bytes` (left/right pairs when `channelCount` is 2) at `rateHz`.
  void queue(std::span<const uint8_t> bytes, int rateHz, int channelCount);

  // Plays the device's sound at `volumePercent` (0 to 100), or silent when `muted`; the bytes
  // the card plays and their pace stay as they are.
  void setVolume(int volumePercent, bool muted);

  // Holds the device's sound while the machine is paused, and lets it go on afterwards.
  void setPaused(bool paused);

  // The program waits at real time `nowSeconds`: once the device has heard nothing for a while,
  // its thread is held still until the next chunk comes, so a silent stretch costs nothing.
  void restIfQuiet(double nowSeconds);

  // Whether the device's thread is held still.
  bool resting() const { return resting_; }

  // Whether there is no device and sound is only paced, not heard.
  bool silent() const { return !feed_.has_value(); }

  // The device's buffer in frames, and its rate; 0 without a device.
  int deviceBufferFrames() const { return deviceBufferFrames_; }
  int deviceRateHz() const { return deviceRateHz_; }

 private:
  // SDL's audio thread asks for `lengthBytes` bytes of device samples.
  static void SDLCALL fillCallback(void* self, Uint8* stream, int lengthBytes);
  // Opens the device; returns why not when there is none.
  std::optional<std::string> openDevice();

  Clock clock_;
  std::unique_ptr<SubsystemGuard> subsystem_;
  SDL_AudioDeviceID device_ = 0;
  int deviceBufferFrames_ = 0;
  int deviceRateHz_ = 0;
  std::mutex feedMutex_;  // the program queues while the audio thread takes
  std::optional<AudioFeed> feed_;
  // The device rests only after this long quiet, so that short pauses between sounds keep it.
  static constexpr double restAfterQuietSeconds = 0.5;
  std::optional<double> quietSinceSeconds_;  // real time the device was first found quiet
  bool resting_ = false;  // the device's lock is held, so its thread waits without waking
};

}  // namespace host::sdl
