// The gunshot: a sharp crack, a blast in the band small speakers play, a low thump and an echo off
// the houses.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/make-assets/prng.h"
#include "tools/make-assets/sounds.h"
#include "tools/make-assets/synth.h"

namespace assetgen {

PcmSound makeGunshot() {
  constexpr int rateHz = 22050;
  constexpr double lengthS = 0.46;
  const int frames = static_cast<int>(lengthS * rateHz);
  Prng random(0x53434855u);
  Biquad crackFilter;
  crackFilter.tune(Biquad::Kind::highPass, 1800, 0.7, rateHz);
  Biquad blastFilter;
  Biquad bangLow;
  bangLow.tune(Biquad::Kind::highPass, 300, 0.7, rateHz);
  Biquad bangHigh;
  bangHigh.tune(Biquad::Kind::lowPass, 3000, 0.7, rateHz);
  Biquad tailLow;
  tailLow.tune(Biquad::Kind::highPass, 250, 0.7, rateHz);
  Biquad tailHigh;
  tailHigh.tune(Biquad::Kind::lowPass, 1200, 0.7, rateHz);
  double thumpPhase = 0;

  std::vector<double> dry(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rateHz;
    const double noise = random.signedUnit();
    // The muzzle crack: broadband, over within a few milliseconds.
    const double crack = crackFilter.process(noise) * std::exp(-t / 0.003) * 1.4;
    // The blast: noise whose brightness falls from 7 kHz to 500 Hz as it dies away.
    blastFilter.tune(Biquad::Kind::lowPass, 500 + 6500 * std::exp(-t / 0.018), 0.9, rateHz);
    const double attack = std::min(1.0, t / 0.0004);
    const double blast = blastFilter.process(noise) * attack * std::exp(-t / 0.05);
    // The bang: the loudest part, noise from 300 Hz to 3 kHz, which a laptop's speaker still plays.
    const double bang = bangHigh.process(bangLow.process(noise)) * attack * std::exp(-t / 0.06);
    // The thump: a sine sweeping down from 160 Hz to 45 Hz, a body under the bang, not its bulk.
    const double thumpHz = 45 + 115 * std::exp(-t / 0.025);
    thumpPhase += 2 * std::numbers::pi * thumpHz / rateHz;
    const double thump = std::sin(thumpPhase) * std::min(1.0, t / 0.001) * std::exp(-t / 0.05);
    // A rumble that lingers under the echoes, above the thump so that it is still heard.
    const double tail = tailHigh.process(tailLow.process(noise)) * 0.6 * std::exp(-t / 0.16);
    dry[static_cast<size_t>(i)] = crack + 0.9 * blast + 1.8 * bang + 0.45 * thump + tail;
  }

  // The shot comes back from the house fronts across the street, duller each time.
  std::vector<double> mixed = dry;
  struct Echo {
    double delayS;
    double gain;
    double cutoffHz;
  };
  for (const Echo& echo :
       {Echo{0.083, 0.32, 2200}, Echo{0.151, 0.18, 1400}, Echo{0.236, 0.09, 900}}) {
    Biquad dull;
    dull.tune(Biquad::Kind::lowPass, echo.cutoffHz, 0.7, rateHz);
    const int delay = static_cast<int>(echo.delayS * rateHz);
    for (int i = delay; i < frames; ++i) {
      mixed[static_cast<size_t>(i)] +=
          echo.gain * dull.process(dry[static_cast<size_t>(i - delay)]);
    }
  }
  // Gentle saturation gives the blast its punch; the last 30 ms fade to silence.
  for (int i = 0; i < frames; ++i) {
    double& sample = mixed[static_cast<size_t>(i)];
    sample = std::tanh(1.2 * sample);
    const double remainingS = static_cast<double>(frames - 1 - i) / rateHz;
    if (remainingS < 0.03) sample *= remainingS / 0.03;
  }
  normalisePeak(mixed, 0.92);
  return {rateHz, 1, toFloatSamples(mixed)};
}

}  // namespace assetgen
