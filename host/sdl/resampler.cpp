// The stereo resampler over speexdsp, with a gentle stretch to follow the device.
#include "host/sdl/resampler.h"

#include <speex/speex_resampler.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace host::sdl {
namespace {

constexpr int channelCount = 2;
// Good enough for 8-bit sources and cheap: a few hundred thousand frames a second cost little.
constexpr int quality = SPEEX_RESAMPLER_QUALITY_DESKTOP;
// The stretch is kept in steps of this size; finer steps would only move the ratio for nothing.
constexpr double stretchParts = 10000.0;
// speexdsp carries its phase over to a new ratio by multiplying it by the new denominator in 32
// bits. Where that overflows it keeps the old step beside the new denominator and makes 25 to
// 100 times too many frames: at 44.1 kHz a stretch of 0.9 % turned a song into a rumble. Every
// ratio is therefore given over one denominator no larger than this, so no phase times a
// denominator can pass 32 bits.
constexpr spx_uint32_t largestDenominator = 65535;

// The denominator of every ratio: the device's rate where it fits, so that an unstretched
// ratio is exact.
spx_uint32_t denominatorFor(int toRateHz) {
  return std::min(static_cast<spx_uint32_t>(toRateHz), largestDenominator);
}

// The input frames for `denominator` output frames at `stretch`.
spx_uint32_t numeratorFor(int fromRateHz, int toRateHz, spx_uint32_t denominator, double stretch) {
  const double frames = static_cast<double>(fromRateHz) * denominator / toRateHz / (1 + stretch);
  return static_cast<spx_uint32_t>(std::max(1.0, std::round(frames)));
}

}  // namespace

Resampler::Resampler(int fromRateHz, int toRateHz) : fromRateHz_(fromRateHz), toRateHz_(toRateHz) {
  int error = 0;
  const spx_uint32_t denominator = denominatorFor(toRateHz);
  state_ = speex_resampler_init_frac(
      channelCount, numeratorFor(fromRateHz, toRateHz, denominator, 0), denominator,
      static_cast<spx_uint32_t>(fromRateHz), static_cast<spx_uint32_t>(toRateHz), quality, &error);
  if (state_ == nullptr) {
    throw std::runtime_error(std::string("audio resampler: ") + speex_resampler_strerror(error));
  }
  // The output starts with the first input frame, not with the filter's delay of silence.
  speex_resampler_skip_zeros(state_);
}

Resampler::~Resampler() {
  speex_resampler_destroy(state_);
}

void Resampler::setStretch(double fraction) {
  const double parts = std::round(fraction * stretchParts);
  if (parts == std::round(stretch_ * stretchParts)) return;
  stretch_ = parts / stretchParts;
  const spx_uint32_t denominator = denominatorFor(toRateHz_);
  speex_resampler_set_rate_frac(state_, numeratorFor(fromRateHz_, toRateHz_, denominator, stretch_),
                                denominator, static_cast<spx_uint32_t>(fromRateHz_),
                                static_cast<spx_uint32_t>(toRateHz_));
}

void Resampler::process(std::span<const int16_t> input, std::vector<int16_t>& output) {
  auto framesLeft = static_cast<spx_uint32_t>(input.size() / channelCount);
  const int16_t* from = input.data();
  while (framesLeft > 0) {
    // Room for every frame this input can make, and a few for the stretch and rounding.
    const auto room = static_cast<spx_uint32_t>(static_cast<double>(framesLeft) * toRateHz_ *
                                                    (1.0 + std::abs(stretch_)) / fromRateHz_ +
                                                16);
    const size_t at = output.size();
    output.resize(at + size_t{room} * channelCount);
    spx_uint32_t taken = framesLeft;
    spx_uint32_t made = room;
    speex_resampler_process_interleaved_int(state_, from, &taken, output.data() + at, &made);
    output.resize(at + size_t{made} * channelCount);
    if (taken == 0 && made == 0) break;
    from += size_t{taken} * channelCount;
    framesLeft -= taken;
  }
}

int Resampler::heldBackFrames() const {
  return speex_resampler_get_input_latency(state_);
}

}  // namespace host::sdl
