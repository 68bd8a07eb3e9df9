// The device stream's resampler: as many frames out as the rates and the stretch say, for every
// pair of rates a card and a device may have, however the stretch moves.
#include "host/sdl/resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

using host::sdl::Resampler;

// `frameCount` stereo frames of a tone.
std::vector<int16_t> toneFrames(size_t frameCount) {
  std::vector<int16_t> frames;
  for (size_t frame = 0; frame < frameCount; ++frame) {
    const auto level = static_cast<int16_t>(8000 * std::sin(0.05 * static_cast<double>(frame)));
    frames.insert(frames.end(), {level, level});
  }
  return frames;
}

struct RatePair {
  int fromRateHz;
  int toRateHz;
};

// The card's rates (the song, the shots, mono and stereo, high speed) against the rates sound
// servers open devices at; 44.1 kHz beside an 11111 Hz song is where a stretch once went wrong.
const RatePair ratePairs[] = {
    {11111, 44100}, {11111, 48000}, {22222, 44100}, {22727, 44100},  {8000, 44100},
    {44444, 44100}, {11111, 22050}, {22727, 96000}, {11111, 192000}, {45454, 8000},
};

// Every stretch the feed may steer to, in the order it may take them.
const double stretches[] = {0.0092, -0.0031, 0.01, -0.01, 0.0001, 0.005, -0.0001, 0.0};

TEST(Resampler, GivesTheFramesTheRatesAndTheStretchSayThroughEveryChangeOfStretch) {
  const std::vector<int16_t> chunk = toneFrames(3527);
  for (const RatePair& rates : ratePairs) {
    SCOPED_TRACE(testing::Message() << rates.fromRateHz << " Hz to " << rates.toRateHz << " Hz");
    Resampler resampler(rates.fromRateHz, rates.toRateHz);
    std::vector<int16_t> out;
    resampler.process(chunk, out);
    double expectedFrames = 3527.0 * rates.toRateHz / rates.fromRateHz;
    for (const double stretch : stretches) {
      SCOPED_TRACE(stretch);
      resampler.setStretch(stretch);
      resampler.process(chunk, out);
      expectedFrames += 3527.0 * rates.toRateHz / rates.fromRateHz * (1 + stretch);
      // The filter holds a few input frames back, the stretch is kept in small steps.
      const double slackFrames =
          (resampler.heldBackFrames() + 2.0) * rates.toRateHz / rates.fromRateHz +
          expectedFrames * 0.0002;
      ASSERT_NEAR(static_cast<double>(out.size() / 2), expectedFrames, slackFrames);
    }
  }
}

TEST(Resampler, AnUnstretchedRatioIsExact) {
  // A minute of the song's rate at 44.1 kHz comes out as a minute, but for the input frames the
  // filter holds back.
  Resampler resampler(11111, 44100);
  const std::vector<int16_t> second = toneFrames(11111);
  std::vector<int16_t> out;
  for (int at = 0; at < 60; ++at) resampler.process(second, out);
  const double heldBackFrames = resampler.heldBackFrames() * 44100.0 / 11111;
  EXPECT_NEAR(static_cast<double>(out.size() / 2), 60.0 * 44100 - heldBackFrames, 2);
}

}  // namespace
