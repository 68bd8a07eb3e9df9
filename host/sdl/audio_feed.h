// Turns the card's 8-bit blocks into one continuous 16-bit stereo stream for the audio device.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/sdl/resampler.h"

namespace host::sdl {

// How the feed keeps ahead of the device.
struct FeedTiming {
  int deviceRateHz = 48000;
  double leadSeconds = 0.030;  // how far the stream runs ahead of what the device plays
};

// Feeds a device from chunks of unsigned 8-bit samples of any rate. Chunks of one rate run
// through one resampler, so block boundaries join without a seam; the stream is kept a little
// ahead of the device so the next block is there before the last one runs out, further for a
// device that asks ahead in bursts; where a device stopped asking for a while, what was due
// meanwhile is skipped, so the sound after it comes at its moment. Where the device finds
// nothing, it holds the last level and then lets it down gently, never dropping to zero.
// Not thread-safe: the owner serialises queue() from the program against fill() from the device.
class AudioFeed {
 public:
  // Feeds a stereo 16-bit device at `timing.deviceRateHz`.
  explicit AudioFeed(const FeedTiming& timing);

  // Adds `bytes` (interleaved left/right when `channelCount` is 2) played at `rateHz`, queued at
  // host time `nowSeconds`.
  void queue(std::span<const uint8_t> bytes, int rateHz, int channelCount, double nowSeconds);

  // Fills `out` (interleaved left/right) with the next frames, asked for at `nowSeconds`.
  void fill(std::span<int16_t> out, double nowSeconds);

  // How far the stream now runs ahead of what the device has played, in seconds.
  double leadSeconds(double nowSeconds) const;

  // The stretch the stream is played with to follow the device's clock (0.001 = 0.1 % longer).
  double stretch() const { return stretch_; }

  // Plays the stream at `gain` (0 silent, 1 as the card made it), reached over a few
  // milliseconds so that a change does not click; the stream itself is left as it is.
  void setGain(double gain);

  // Whether the device hears nothing and will until the next chunk: no run, nothing waiting,
  // the last level let down to zero.
  bool quiet() const;

  // While paused the stream stays where it is and the device hears what it hears when the stream
  // runs dry, the last level held, then let down; going on takes the stream up from there.
  void setPaused(bool paused);

 private:
  // One unbroken run of chunks at one rate, converted by one resampler.
  struct Run {
    std::unique_ptr<Resampler> resampler;
    int rateHz = 0;
    int channelCount = 0;
    std::array<int16_t, 2> lastInput{};  // the last frame put in, to hold the stream on
    std::optional<uint8_t> partialLeft;  // a stereo left byte still waiting for its right one
  };

  // Starts a new run at `rateHz` with a resampler of its own.
  void startRun(int rateHz, int channelCount);
  // Lets the resampler's held-back frames out, continued by the last level, and ends the run.
  void drainRun();
  // Converts `frames` of input and appends the result to the stream.
  void convert(std::span<const int16_t> frames);
  // Puts `frameCount` copies of the run's last input frame through the resampler.
  void holdInput(size_t frameCount);
  // Frames still waiting in the stream for the device.
  size_t waitingFrames() const { return (stream_.size() - readAt_) / 2; }
  // Sets the stretch from how far the lead has strayed from its aim.
  void steer(double nowSeconds);
  // The lead the stream aims at: the one asked for, or more for a device that asks ahead.
  double aimSeconds() const;
  // Notes a request of the device for `frames` at `nowSeconds`: its bursts and its lateness.
  void followDevice(size_t frames, double nowSeconds);
  // Skips what was due while the device did not ask, down to the aim, so the rest comes on time.
  void skipWhatTheDeviceMissed();
  // The level the device hears while the stream is dry: held a moment, then fading to zero.
  int dryLevel(int side) const;
  // Fills `out` with the dry level where the stream has nothing for the device.
  void fillDry(std::span<int16_t> out);
  // Brings the first frames after a pause from the level the device heard to the stream's.
  void rampFromPause(std::span<int16_t> frames);
  // Scales `out` by the gain, moving it towards the one asked for.
  void applyGain(std::span<int16_t> out);

  FeedTiming timing_;
  std::optional<Run> run_;
  std::vector<int16_t> stream_;  // converted frames, interleaved; read from `readAt_`
  size_t readAt_ = 0;
  std::vector<int16_t> converted_;  // scratch for one conversion
  double stretch_ = 0;
  // Where the device is: the frames of its last request, and when it asked.
  double lastFillSeconds_ = 0;
  size_t lastFillFrames_ = 0;
  bool filledBefore_ = false;
  bool lastFillHadSound_ = false;  // whether the stream had sound for the device's last request
  // The frames asked for in the latest burst of requests, and the largest burst, slowly forgotten.
  size_t burstFrames_ = 0;
  double burstSeconds_ = 0;
  // Frames of time the device let pass beyond what it asked for, while sound was waiting.
  double owedFrames_ = 0;
  // The level the device heard last, and how long it has been held since the stream ran dry.
  std::array<int, 2> heldLevel_{};
  size_t dryFrames_ = 0;
  bool dry_ = true;
  bool paused_ = false;
  // After a pause: the level the device heard last, and how many frames of the ramp are done.
  std::array<int, 2> pausedLevel_{};
  std::optional<size_t> rampFromPauseFrames_;
  double gain_ = 1;
  double targetGain_ = 1;
};

}  // namespace host::sdl
