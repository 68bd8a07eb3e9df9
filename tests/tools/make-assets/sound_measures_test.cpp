// Tests of the sound measures on signals whose bands and parts are known.
#include "sound_measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace assettest {
namespace {

constexpr double rateHz = 8000;

// Appends `lengthS` of a sine at `frequencyHz` whose amplitude follows `amplitude(t)`.
template <typename Amplitude>
void appendSine(std::vector<double>& samples, double frequencyHz, double lengthS,
                Amplitude amplitude) {
  const auto count = static_cast<size_t>(lengthS * rateHz);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rateHz;
    samples.push_back(amplitude(t) * std::sin(2 * std::numbers::pi * frequencyHz * t));
  }
}

TEST(SoundMeasures, SpectrumSharesTheEnergyOfTwoTonesByTheirAmplitudes) {
  std::vector<double> samples(8000);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / rateHz;
    samples[i] = 0.5 + std::sin(2 * std::numbers::pi * 100 * t) +
                 0.5 * std::sin(2 * std::numbers::pi * 1000 * t);
  }
  const Spectrum spectrum = spectrumOf(samples, rateHz);
  // The offset at 0 Hz counts for nothing; the tones' energies go as their amplitudes squared.
  EXPECT_NEAR(spectrum.shareBetween(0, 300), 0.8, 1e-6);
  EXPECT_NEAR(spectrum.shareBetween(300, rateHz), 0.2, 1e-6);
  EXPECT_NEAR(spectrum.shareBetween(1000, 1001), 0.2, 1e-6);
  EXPECT_NEAR(spectrum.shareBetween(0, 100), 0.0, 1e-6);
}

TEST(SoundMeasures, BleatSplitsALowHumFromTheBrightVowelAfterIt) {
  std::vector<double> samples;
  appendSine(samples, 200, 0.06, [](double) { return 0.2; });
  appendSine(samples, 1000, 0.6, [](double t) {
    return 0.5 * (1 - 0.3 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * 7 * t)));
  });
  appendSine(samples, 1000, 0.1, [](double) { return 0.01; });
  const BleatParts bleat = splitBleat(samples, rateHz);
  EXPECT_NEAR(bleat.nasalEndS, 0.06, 0.011);
  EXPECT_NEAR(bleat.vowelEndS, 0.66, 0.011);
  EXPECT_LT(bleat.nasalRms, bleat.vowelRms);
  EXPECT_NEAR(bleat.nasalRms, 0.2 / std::sqrt(2), 0.02);
  // 0.7 of the loudness at the troughs: 3.1 dB, smoothed a little by the 20 ms frames.
  EXPECT_NEAR(bleat.quaverDepthDb, 3.1, 0.5);
}

}  // namespace
}  // namespace assettest
