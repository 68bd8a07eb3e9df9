// Synthesised instruments of the title song.
#include "tools/make-assets/song_instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/make-assets/synth.h"

namespace assetgen {
namespace {

// Synthesises notes and drum hits sample by sample and sums them into a stereo mix, so sounds may
// overlap freely. Each call starts its own oscillators or phase and shapes the tone with an
// envelope. The noisy drums draw from the caller's generator, so reordering those calls changes
// their noise. Echoes are made from the source as it stands at the call, so its notes must be
// added first. Sums are not limited here and may go beyond -1 to 1.
constexpr double twoPi = 2.0 * std::numbers::pi;

// Attack, then a fall to `sustain`, then a release after `lengthS`; 0 once released.
double noteEnvelope(double t, double lengthS, double attackS, double decayS, double sustain,
                    double releaseS) {
  if (t < attackS) return t / attackS;
  // The level nears `sustain` without quite reaching it: with sustain 0.6, one decay time after
  // the attack it is 0.6 + 0.4 * 0.37, about 0.75.
  double level = sustain + (1.0 - sustain) * std::exp(-(t - attackS) / decayS);
  // The release scales whatever level the decay has reached, so there is no jump at `lengthS`.
  if (t > lengthS) level *= std::max(0.0, 1.0 - (t - lengthS) / releaseS);
  return level;
}

int64_t frameAt(const StereoMix& mix, double seconds) {
  return static_cast<int64_t>(std::lround(seconds * mix.rateHz()));
}

}  // namespace

StereoMix::StereoMix(int rateHz, double lengthS) : rate(rateHz) {
  const auto frames = static_cast<size_t>(std::lround(lengthS * rateHz));
  left.assign(frames, 0.0);
  right.assign(frames, 0.0);
}

void StereoMix::add(int64_t frame, double sample, double pan) {
  // Frames outside the mix are dropped, so a note's tail may run past the end without a check in
  // each instrument.
  if (frame < 0 || frame >= frames()) return;
  // Pan -1..1 becomes an angle of 0..pi/2, whose cosine and sine squared add up to 1. The centre
  // gives each channel about 0.71, not 0.5.
  const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
  left[static_cast<size_t>(frame)] += sample * std::cos(angle);
  right[static_cast<size_t>(frame)] += sample * std::sin(angle);
}

void addBassNote(StereoMix& mix, double startS, double lengthS, double note) {
  const double rate = mix.rateHz();
  const double releaseS = 0.02;
  SawOscillator saw;
  SquareOscillator sub;
  Biquad filter;
  const int64_t first = frameAt(mix, startS);
  // The release is rendered after the note's length, so the sound overlaps whatever starts right
  // after it.
  const auto count = static_cast<int64_t>((lengthS + releaseS) * rate);
  for (int64_t i = 0; i < count; ++i) {
    const double t = i / rate;
    // The cutoff is set anew for each sample as it falls from 1000 Hz towards 200 Hz, about 494 Hz
    // after 0.05 s; this sweep makes the pluck.
    filter.tune(Biquad::Kind::lowPass, 200 + 800 * std::exp(-t / 0.05), 1.5, rate);
    const double tone = saw.next(noteHz(note), rate) + 0.35 * sub.next(noteHz(note - 12), rate);
    const double envelope = noteEnvelope(t, lengthS, 0.003, 0.15, 0.6, releaseS);
    mix.add(first + i, 0.36 * envelope * filter.process(tone), 0.0);
  }
}

void addLeadNote(StereoMix& mix, double startS, double lengthS, double note, double gain) {
  const double rate = mix.rateHz();
  const double releaseS = 0.05;
  SawOscillator leftSaw;
  SawOscillator rightSaw;
  Biquad leftFilter;
  Biquad rightFilter;
  const int64_t first = frameAt(mix, startS);
  const auto count = static_cast<int64_t>((lengthS + releaseS) * rate);
  for (int64_t i = 0; i < count; ++i) {
    const double t = i / rate;
    // Vibrato creeps in once the note has sounded for a moment.
    const double vibratoDepth = 0.18 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
    // The depth is 0 until 0.15 s and full at 0.35 s, so short notes stay steady. Both saws share
    // the bend, which keeps their detuning constant.
    const double bend = vibratoDepth * std::sin(twoPi * 5.5 * t);
    const double cutoff = 1700 + 2200 * std::exp(-t / 0.12);
    leftFilter.tune(Biquad::Kind::lowPass, cutoff, 1.1, rate);
    rightFilter.tune(Biquad::Kind::lowPass, cutoff, 1.1, rate);
    const double envelope = gain * noteEnvelope(t, lengthS, 0.008, 0.12, 0.72, releaseS);
    mix.add(first + i,
            envelope * leftFilter.process(leftSaw.next(noteHz(note + bend - 0.09), rate)), -0.6);
    mix.add(first + i,
            envelope * rightFilter.process(rightSaw.next(noteHz(note + bend + 0.09), rate)), 0.6);
  }
}

void addPadChord(StereoMix& mix, double startS, double lengthS, const std::vector<double>& notes) {
  const double rate = mix.rateHz();
  const double releaseS = 0.3;
  const int64_t first = frameAt(mix, startS);
  const auto count = static_cast<int64_t>((lengthS + releaseS) * rate);
  for (size_t n = 0; n < notes.size(); ++n) {
    SquareOscillator square;
    Biquad filter;
    filter.tune(Biquad::Kind::lowPass, 700, 0.7, rate);
    // Notes alternate between left and right, so the order of `notes` decides where each one sits.
    const double pan = n % 2 == 0 ? -0.5 : 0.5;
    for (int64_t i = 0; i < count; ++i) {
      const double t = i / rate;
      // With a sustain of 1 the decay has no effect: the chord swells for 0.25 s, then holds until
      // the release.
      const double envelope = noteEnvelope(t, lengthS, 0.25, 1.0, 1.0, releaseS);
      mix.add(first + i, 0.06 * envelope * filter.process(square.next(noteHz(notes[n]), rate)),
              pan);
    }
  }
}

void addKick(StereoMix& mix, double startS) {
  const double rate = mix.rateHz();
  const int64_t first = frameAt(mix, startS);
  double phase = 0;
  for (int64_t i = 0; i < static_cast<int64_t>(0.35 * rate); ++i) {
    const double t = i / rate;
    // The phase is summed step by step because the pitch falls from about 158 Hz to 48 Hz;
    // computing it as frequency times t would bend the sweep.
    phase += twoPi * (48 + 110 * std::exp(-t / 0.03)) / rate;
    const double click = i < 3 ? 0.5 : 0.0;
    mix.add(first + i, 0.95 * std::sin(phase) * std::exp(-t / 0.16) + click, 0.0);
  }
}

void addSnare(StereoMix& mix, double startS, double gain, Prng& random) {
  const double rate = mix.rateHz();
  const int64_t first = frameAt(mix, startS);
  Biquad filter;
  filter.tune(Biquad::Kind::bandPass, 1900, 0.6, rate);
  for (int64_t i = 0; i < static_cast<int64_t>(0.25 * rate); ++i) {
    const double t = i / rate;
    // One random number is used per frame, so the hit's length also fixes where the next noisy
    // drum starts in the sequence.
    const double rattle = filter.process(random.signedUnit()) * std::exp(-t / 0.07);
    const double body = std::sin(twoPi * 185 * t) * std::exp(-t / 0.04);
    mix.add(first + i, gain * (1.1 * rattle + 0.45 * body), -0.15);
  }
}

void addHiHat(StereoMix& mix, double startS, bool open, Prng& random) {
  const double rate = mix.rateHz();
  const int64_t first = frameAt(mix, startS);
  Biquad filter;
  filter.tune(Biquad::Kind::highPass, 3800, 0.8, rate);
  const double decayS = open ? 0.12 : 0.02;
  // After five decay times under 1% is left, so the cut is hardly heard: 0.6 s for an open hat,
  // 0.1 s for a closed one.
  for (int64_t i = 0; i < static_cast<int64_t>(decayS * 5 * rate); ++i) {
    const double t = i / rate;
    mix.add(first + i, 0.22 * filter.process(random.signedUnit()) * std::exp(-t / decayS), 0.4);
  }
}

void addCrash(StereoMix& mix, double startS, Prng& random) {
  const double rate = mix.rateHz();
  const int64_t first = frameAt(mix, startS);
  Biquad leftFilter;
  Biquad rightFilter;
  leftFilter.tune(Biquad::Kind::highPass, 2800, 0.7, rate);
  rightFilter.tune(Biquad::Kind::highPass, 3200, 0.7, rate);
  for (int64_t i = 0; i < static_cast<int64_t>(1.8 * rate); ++i) {
    const double t = i / rate;
    const double envelope = 0.3 * std::exp(-t / 0.55);
    // Each side takes its own random number, left first; unrelated noise in the two channels makes
    // the crash sound wide.
    mix.add(first + i, envelope * leftFilter.process(random.signedUnit()), -0.7);
    mix.add(first + i, envelope * rightFilter.process(random.signedUnit()), 0.7);
  }
}

void addPingPongEcho(StereoMix& mix, const StereoMix& source, double delayS, double feedback) {
  const int64_t delay = frameAt(mix, delayS);
  double gain = feedback;
  for (int repeat = 1; repeat <= 4; ++repeat) {
    Biquad dull;
    // Each repeat filters the source afresh at a lower cutoff: 2600, 1300, about 867 and 650 Hz.
    dull.tune(Biquad::Kind::lowPass, 2600.0 / repeat, 0.7, mix.rateHz());
    const double pan = repeat % 2 == 1 ? 0.8 : -0.8;
    // Frames are matched one to one, so both mixes need the same rate. They must also be separate
    // objects, or echoes already written would be read again as source.
    for (int64_t i = 0; i + repeat * delay < mix.frames() && i < source.frames(); ++i) {
      const double mono =
          0.5 * (source.left[static_cast<size_t>(i)] + source.right[static_cast<size_t>(i)]);
      mix.add(i + repeat * delay, gain * dull.process(mono), pan);
    }
    gain *= feedback;
  }
}

}  // namespace assetgen
