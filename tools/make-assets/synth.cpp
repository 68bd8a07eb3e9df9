// Filters, oscillators and the glottal source.
#include "tools/make-assets/synth.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace assetgen {
namespace {

// Generates and filters audio one sample at a time, with each object carrying its own state
// between calls: filters keep past outputs, oscillators and the voice source keep a phase that is
// wrapped back into 0 to 1. A filter's tune only replaces coefficients and leaves its history
// alone, so it can be called in mid-signal, and process then uses whatever was set last.
// FormantBank feeds one input to three Resonators and sums them, while decimate chains four
// Biquads. Calls must come in sample order, with a separate object for each independent signal.
constexpr double twoPi = 2.0 * std::numbers::pi;

// The polyBLEP correction that rounds off a step at phase 0 of a phase accumulator.
double polyBlep(double phase, double step) {
  // Just after the wrap t runs from 0 to 1 and the correction climbs from -1 to 0; just before it
  // the correction climbs from 0 to 1. With step 0.1 and phase 0.05, t is 0.5 and the result is
  // -0.25.
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

void Resonator::tune(double frequencyHz, double bandwidthHz, double rateHz) {
  // A wider bandwidth pulls the poles inwards, so the ringing dies sooner. Any positive bandwidth
  // keeps the radius below 1, which keeps the filter stable.
  const double radius = std::exp(-std::numbers::pi * bandwidthHz / rateHz);
  c = -radius * radius;
  b = 2.0 * radius * std::cos(twoPi * frequencyHz / rateHz);
  // For a constant input the output settles where y = a * x + (b + c) * y, so this choice of a
  // gives a gain of exactly 1 at 0 Hz.
  a = 1.0 - b - c;
}

double Resonator::process(double input) {
  const double output = a * input + b * y1 + c * y2;
  y2 = y1;
  y1 = output;
  return output;
}

namespace {

// The gain of a unity-DC resonator at its own centre frequency.
double resonatorPeakGain(double frequencyHz, double bandwidthHz, double rateHz) {
  const double radius = std::exp(-std::numbers::pi * bandwidthHz / rateHz);
  const double c = -radius * radius;
  const double b = 2.0 * radius * std::cos(twoPi * frequencyHz / rateHz);
  // This is the one-sample delay at the centre frequency, a point on the unit circle, put into the
  // filter's transfer function below.
  const std::complex<double> z = std::polar(1.0, -twoPi * frequencyHz / rateHz);
  return std::abs((1.0 - b - c) / (1.0 - b * z - c * z * z));
}

}  // namespace

void FormantBank::tune(const Formant& first, const Formant& second, const Formant& third,
                       double rateHz) {
  const Formant* formants[3] = {&first, &second, &third};
  for (int i = 0; i < 3; ++i) {
    const Formant& formant = *formants[i];
    resonators[i].tune(formant.frequencyHz, formant.bandwidthHz, rateHz);
    const double sign = i % 2 == 0 ? 1.0 : -1.0;
    // Dividing by the resonator's own gain at its centre makes formant.gain the level there,
    // whatever the bandwidth.
    gains[i] =
        sign * formant.gain / resonatorPeakGain(formant.frequencyHz, formant.bandwidthHz, rateHz);
  }
}

double FormantBank::process(double input) {
  double sum = 0;
  for (int i = 0; i < 3; ++i) sum += gains[i] * resonators[i].process(input);
  return sum;
}

void Biquad::tune(Kind kind, double frequencyHz, double q, double rateHz) {
  // The cap holds omega below pi, so alpha stays positive for a positive q and the poles stay
  // inside the unit circle.
  const double omega = twoPi * std::min(frequencyHz, rateHz * 0.49) / rateHz;
  const double alpha = std::sin(omega) / (2.0 * q);
  const double cosine = std::cos(omega);
  const double a0 = 1.0 + alpha;
  switch (kind) {
    case Kind::lowPass:
      b0 = (1.0 - cosine) / 2.0;
      b1 = 1.0 - cosine;
      b2 = b0;
      break;
    case Kind::highPass:
      b0 = (1.0 + cosine) / 2.0;
      b1 = -(1.0 + cosine);
      b2 = b0;
      break;
    case Kind::bandPass:
      b0 = alpha;
      b1 = 0.0;
      b2 = -alpha;
      break;
  }
  // Dividing by a0 here saves process a division on every sample.
  b0 /= a0;
  b1 /= a0;
  b2 /= a0;
  a1 = -2.0 * cosine / a0;
  a2 = (1.0 - alpha) / a0;
}

double Biquad::process(double input) {
  const double output = b0 * input + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = input;
  y2 = y1;
  y1 = output;
  return output;
}

double SawOscillator::next(double frequencyHz, double rateHz) {
  const double step = frequencyHz / rateHz;
  // The ramp drops by 2 at the wrap, hence the minus sign. At phase 0 the correction of -1 lifts
  // the value from -1 to 0, the middle of the jump.
  const double value = 2.0 * phase - 1.0 - polyBlep(phase, step);
  phase += step;
  phase -= std::floor(phase);
  return value;
}

double SquareOscillator::next(double frequencyHz, double rateHz) {
  const double step = frequencyHz / rateHz;
  double value = phase < 0.5 ? 1.0 : -1.0;
  value += polyBlep(phase, step);
  // The falling edge at phase 0.5 takes the same correction, shifted by half a period and with the
  // opposite sign.
  double halfPhase = phase + 0.5;
  halfPhase -= std::floor(halfPhase);
  value -= polyBlep(halfPhase, step);
  phase += step;
  phase -= std::floor(phase);
  return value;
}

double GlottalSource::next(double frequencyHz, double openShare, double rateHz,
                           bool& pulseStarted) {
  phase += frequencyHz / rateHz;
  // This has to be read before the next line wraps the phase and erases the evidence.
  pulseStarted = phase >= 1.0;
  phase -= std::floor(phase);
  // Rosenberg: the flow rises for 60 % of the open phase and falls faster for the rest.
  const double rise = 0.6 * openShare;
  double flow = 0.0;
  if (phase < rise) {
    // With openShare 0.5 the flow climbs from 0 to 1 by phase 0.3, is back at 0 by 0.5 and stays
    // there until the period ends.
    flow = 0.5 * (1.0 - std::cos(std::numbers::pi * phase / rise));
  } else if (phase < openShare) {
    flow = std::cos(0.5 * std::numbers::pi * (phase - rise) / (openShare - rise));
  }
  // The lips radiate the derivative of the flow.
  const double derivative = (flow - previousFlow) * rateHz / (frequencyHz * 4.0);
  previousFlow = flow;
  return derivative;
}

double noteHz(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void normalisePeak(std::vector<double>& samples, double peak) {
  double largest = 0;
  for (double sample : samples) largest = std::max(largest, std::abs(sample));
  // Silence or an empty vector leaves nothing to scale, and the division below would be by zero.
  if (largest <= 0) return;
  for (double& sample : samples) sample *= peak / largest;
}

std::vector<double> decimate(const std::vector<double>& samples, int factor, double rateHz) {
  // Four cascaded low-passes (8th-order Butterworth) at 0.42 of the new rate leave little to fold
  // back.
  Biquad stages[4];
  constexpr double qs[4] = {0.5098, 0.6013, 0.9000, 2.5629};  // 8th-order Butterworth
  for (int i = 0; i < 4; ++i) {
    stages[i].tune(Biquad::Kind::lowPass, 0.42 * rateHz / factor, qs[i], rateHz);
  }
  std::vector<double> out;
  out.reserve(samples.size() / static_cast<size_t>(factor) + 1);
  for (size_t i = 0; i < samples.size(); ++i) {
    double value = samples[i];
    for (Biquad& stage : stages) value = stage.process(value);
    // Every sample must pass through the filters to keep their history right, even those dropped
    // here. Ten samples at factor 4 keep indices 0, 4 and 8.
    if (i % static_cast<size_t>(factor) == 0) out.push_back(value);
  }
  return out;
}

std::vector<float> toFloatSamples(const std::vector<double>& samples) {
  return std::vector<float>(samples.begin(), samples.end());
}

}  // namespace assetgen
