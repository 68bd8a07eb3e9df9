// A continuous sample-rate converter for 16-bit stereo frames, built on speexdsp's resampler.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct SpeexResamplerState_;

namespace host::sdl {

// Converts one unbroken stream of interleaved left/right frames from one rate to another; its
// filter carries over from call to call, so chunks join without a seam.
class Resampler {
 public:
  // Converts from `fromRateHz` to `toRateHz`; throws std::runtime_error if speexdsp cannot.
  Resampler(int fromRateHz, int toRateHz);
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // Makes the output `fraction` longer (negative: shorter), to follow a device's own clock.
  void setStretch(double fraction);

  // Converts `input` frames and appends the frames that came out to `output`.
  void process(std::span<const int16_t> input, std::vector<int16_t>& output);

  // Frames of input the filter holds back: they come out only once more input follows.
  int heldBackFrames() const;

  // The rate the input is at.
  int fromRateHz() const { return fromRateHz_; }

 private:
  SpeexResamplerState_* state_ = nullptr;
  int fromRateHz_ = 0;
  int toRateHz_ = 0;
  double stretch_ = 0;
};

}  // namespace host::sdl
