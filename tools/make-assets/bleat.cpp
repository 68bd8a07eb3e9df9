// The sheep's bleat: a short, soft nasal "m" opening into a loud, deeply quavering, tense "ääh".
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/make-assets/prng.h"
#include "tools/make-assets/sounds.h"
#include "tools/make-assets/synth.h"

namespace assetgen {

PcmSound makeBleat() {
  constexpr int rateHz = 8000;
  constexpr int oversampling = 4;
  constexpr double synthRateHz = static_cast<double>(rateHz) * oversampling;
  constexpr double lengthS = 0.86;
  constexpr double nasalEndS = 0.055;
  constexpr double quaverHz = 7.0;
  const int frames = static_cast<int>(lengthS * synthRateHz);
  Prng random(0x4D414548u);
  GlottalSource glottis;
  FormantBank formants;
  Resonator nasalMurmur;
  nasalMurmur.tune(260, 80, synthRateHz);
  Biquad breathFilter;
  breathFilter.tune(Biquad::Kind::bandPass, 2200, 0.7, synthRateHz);
  Biquad mouth;
  double wobble = 0;

  std::vector<double> voice(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double t = i / synthRateHz;
    const double progress = t / lengthS;
    // The mouth opens from the closed "m" into the vowel within about 40 ms.
    const double open = std::clamp((t - nasalEndS + 0.02) / 0.04, 0.0, 1.0);
    // The quaver: pitch (by 12 %) and loudness (by 10 dB) shake together, seven times a second.
    const double shake = std::sin(2 * std::numbers::pi * quaverHz * t);
    wobble = 0.998 * wobble + 0.002 * random.signedUnit();
    const double contour = 1.0 +
                           0.10 * std::sin(std::numbers::pi * std::min(1.0, progress / 0.55)) -
                           0.12 * std::max(0.0, progress - 0.55);
    const double pitchHz = 215 * contour * (1.0 + 0.12 * shake * open) * (1.0 + 1.2 * wobble);
    bool pulseStarted = false;
    const double source = glottis.next(pitchHz, 0.4, synthRateHz, pulseStarted);
    const double breath = breathFilter.process(random.signedUnit()) * 0.12;

    // "ä" (F1 620, F2 1800, F3 2550 Hz) grows out of the low, dull murmur of the "m".
    formants.tune({280 + 340 * open, 90 + 40 * open, 1.0},
                  {1300 + 500 * open, 150, 0.1 + 0.8 * open}, {2550, 220, 0.05 + 0.45 * open},
                  synthRateHz);
    mouth.tune(Biquad::Kind::lowPass, 450 + 3300 * open, 0.7, synthRateHz);
    const double vowel = mouth.process(formants.process(source + breath * open));
    // The nose keeps ringing under the vowel, which gives the bleat its nasal colour.
    const double nasal = nasalMurmur.process(source) * (0.6 - 0.4 * open);
    const double tremolo = 1.0 - 0.7 * open * (0.5 - 0.5 * shake);
    // Through the nose alone the "m" is soft: a bleat's vowel is louder than its hum.
    const double lips = 0.2 + 0.8 * open;
    const double attack = std::min(1.0, t / 0.02);
    const double release =
        progress < 0.7 ? 1.0 : 0.5 + 0.5 * std::cos(std::numbers::pi * (progress - 0.7) / 0.3);
    voice[static_cast<size_t>(i)] = (vowel + 0.6 * nasal) * lips * tremolo * attack * release;
  }
  std::vector<double> samples = decimate(voice, oversampling, synthRateHz);
  normalisePeak(samples, 0.9);
  return {rateHz, 1, toFloatSamples(samples)};
}

}  // namespace assetgen
