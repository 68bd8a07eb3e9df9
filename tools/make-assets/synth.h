// Building blocks of the synthesised sounds: filters, oscillators, a voice source and helpers.
#pragma once

#include <vector>

namespace assetgen {

// A two-pole resonator with unity gain at 0 Hz: the formant filter of a voice (as in Klatt's
// synthesiser). It may be retuned every sample.
class Resonator {
 public:
  // Sets the centre frequency and bandwidth for a signal sampled at `rateHz`.
  void tune(double frequencyHz, double bandwidthHz, double rateHz);
  // Filters one sample.
  double process(double input);

 private:
  double a = 1;
  double b = 0;
  double c = 0;
  double y1 = 0;
  double y2 = 0;
};

// One formant of a vowel: where it is, how wide, and how loud its peak is.
struct Formant {
  // Centre frequency.
  double frequencyHz = 500;
  // Bandwidth at -3 dB.
  double bandwidthHz = 100;
  // Peak gain, relative to the first formant's 1.
  double gain = 1;
};

// Three formant resonators side by side (a parallel formant synthesiser), each scaled to its own
// peak gain, with alternating signs so the spectrum between them does not cancel.
class FormantBank {
 public:
  // Sets the three formants for a signal sampled at `rateHz`.
  void tune(const Formant& first, const Formant& second, const Formant& third, double rateHz);
  // Filters one sample.
  double process(double input);

 private:
  Resonator resonators[3];
  double gains[3] = {1, 1, 1};
};

// The biquad filters of the well-known audio cookbook, for shaping noise and tones.
class Biquad {
 public:
  // The response of the filter.
  enum class Kind { lowPass, highPass, bandPass };
  // Sets the filter; `q` is the resonance (0.707 is flat).
  void tune(Kind kind, double frequencyHz, double q, double rateHz);
  // Filters one sample.
  double process(double input);

 private:
  double b0 = 1;
  double b1 = 0;
  double b2 = 0;
  double a1 = 0;
  double a2 = 0;
  double x1 = 0;
  double x2 = 0;
  double y1 = 0;
  double y2 = 0;
};

// A sawtooth oscillator with band-limited steps (polyBLEP), so high notes do not alias.
class SawOscillator {
 public:
  // The next sample, -1..1, at `frequencyHz`.
  double next(double frequencyHz, double rateHz);

 private:
  double phase = 0;
};

// A square-wave oscillator with band-limited edges.
class SquareOscillator {
 public:
  // The next sample, -1..1, at `frequencyHz`.
  double next(double frequencyHz, double rateHz);

 private:
  double phase = 0;
};

// The glottal flow derivative of a voice (Rosenberg's pulse shape), one pitch period at a time.
class GlottalSource {
 public:
  // The next sample at pitch `frequencyHz`; `openShare` (0.3..0.8) is how much of each period
  // the glottis is open: less sounds tenser and brighter. `pulseStarted` is set at each new period.
  double next(double frequencyHz, double openShare, double rateHz, bool& pulseStarted);

 private:
  double phase = 0;
  double previousFlow = 0;
};

// The frequency of MIDI note `note` (69 is A at 440 Hz).
double noteHz(double note);

// Scales `samples` so that the largest magnitude is `peak`; silence stays silence.
void normalisePeak(std::vector<double>& samples, double peak);

// Low-passes `samples` below the new Nyquist frequency and keeps every `factor`-th sample, for
// sounds synthesised at a higher rate than they are stored.
std::vector<double> decimate(const std::vector<double>& samples, int factor, double rateHz);

// `samples` converted to the float samples of a PcmSound.
std::vector<float> toFloatSamples(const std::vector<double>& samples);

}  // namespace assetgen
