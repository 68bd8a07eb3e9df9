// The stereo resampler over speexdsp, with a gentle stretch to follow the device.
#include "host/sdl/resampler.h"

#include <speex/speex_resampler.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace host::sdl {
namespace {

constexpr int channelCount = 2;
// Good enough for 8-bit sources and cheap: a few hundred thousand frames a second cost little.
constexpr int quality = SPEEX_RESAMPLER_QUALITY_DESKTOP;
// The stretch is a ratio of whole numbers; this many parts to one keeps both within 32 bits.
constexpr double stretchParts = 10000.0;

}  // namespace

Resampler::Resampler(int fromRateHz, int toRateHz) : fromRateHz_(fromRateHz), toRateHz_(toRateHz) {
  int error = 0;
  state_ = speex_resampler_init(channelCount, static_cast<spx_uint32_t>(fromRateHz),
                                static_cast<spx_uint32_t>(toRateHz), quality, &error);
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
  // Input to output is from : to * (1 + stretch).
  const auto numerator = static_cast<spx_uint32_t>(fromRateHz_ * stretchParts);
  const auto denominator = static_cast<spx_uint32_t>(toRateHz_ * (stretchParts + parts));
  speex_resampler_set_rate_frac(state_, numerator, denominator,
                                static_cast<spx_uint32_t>(fromRateHz_),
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
