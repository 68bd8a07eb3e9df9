// The cry of a person who is hit: a shouted "aaargh" whose pitch breaks and falls.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/make-assets/prng.h"
#include "tools/make-assets/sounds.h"
#include "tools/make-assets/synth.h"

namespace assetgen {

PcmSound makeCry() {
  constexpr int rateHz = 11025;
  constexpr int oversampling = 4;
  constexpr double synthRateHz = static_cast<double>(rateHz) * oversampling;
  constexpr double lengthS = 0.72;
  const int frames = static_cast<int>(lengthS * synthRateHz);
  Prng random(0x41414148u);
  GlottalSource glottis;
  FormantBank formants;
  Biquad breathFilter;
  breathFilter.tune(Biquad::Kind::bandPass, 1800, 0.8, synthRateHz);
  double jitter = 0;
  double pulseGain = 1.0;
  bool oddPulse = false;

  std::vector<double> voice(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const double t = i / synthRateHz;
    const double progress = t / lengthS;
    // The pitch jumps up with the shock, then sinks, faster towards the end.
    const double onsetHz = 300 + 90 * std::min(1.0, t / 0.05);
    const double pitchHz = onsetHz * (1.0 - 0.48 * std::pow(progress, 1.4));
    const double vibrato = 1.0 + 0.025 * std::sin(2 * std::numbers::pi * 5.5 * t) * progress;
    jitter = 0.995 * jitter + 0.005 * random.signedUnit();
    bool pulseStarted = false;
    double source =
        glottis.next(pitchHz * vibrato * (1.0 + 0.6 * jitter), 0.4, synthRateHz, pulseStarted);
    if (pulseStarted) {
      // Towards the end every other pulse weakens: the rough, creaking "rgh" of a failing voice.
      oddPulse = !oddPulse;
      const double roughness = std::clamp((progress - 0.45) / 0.4, 0.0, 1.0);
      pulseGain = oddPulse ? 1.0 - 0.55 * roughness : 1.0;
    }
    source *= pulseGain;
    // A gasp of breath at the start, and breathiness all through the shout.
    const double breath =
        breathFilter.process(random.signedUnit()) * (0.05 + 0.5 * std::exp(-t / 0.035));
    // "aa" (F1 820, F2 1260 Hz) moves to a darker, r-coloured "rgh" as the cry dies.
    const double darkening = std::clamp((progress - 0.5) / 0.45, 0.0, 1.0);
    formants.tune({820 - 240 * darkening, 140, 1.0}, {1260 - 280 * darkening, 150, 0.6},
                  {2650 - 850 * darkening, 220, 0.4}, synthRateHz);
    const double shaped = formants.process(source + breath);
    // A sharp onset, a short swell, then the voice fails over the last third.
    const double attack = std::min(1.0, t / 0.02);
    const double release =
        progress < 0.62 ? 1.0 : 0.5 + 0.5 * std::cos(std::numbers::pi * (progress - 0.62) / 0.38);
    const double swell = 1.0 + 0.15 * std::sin(std::numbers::pi * std::min(1.0, progress / 0.4));
    voice[static_cast<size_t>(i)] = shaped * attack * release * swell;
  }
  std::vector<double> samples = decimate(voice, oversampling, synthRateHz);
  normalisePeak(samples, 0.9);
  return {rateHz, 1, toFloatSamples(samples)};
}

}  // namespace assetgen
