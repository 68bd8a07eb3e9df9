// Spectra and loudness of the generated sounds by plain DFTs.
#include "sound_measures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assettest {
namespace {

// A frame is 20 ms and the next starts 10 ms later, so neighbours overlap by half. At 8000 Hz that
// is 160 samples every 80, and a frame's spectrum then has bins 50 Hz wide.
constexpr double frameS = 0.02;
constexpr double hopS = 0.01;
constexpr double nasalCeilingHz = 400;
constexpr double vowelFloorDb = -20;
constexpr double quaverWindowS = 0.15;

}  // namespace

std::vector<double> centredSamples(const WavContents& wav) {
  std::vector<double> out;
  out.reserve(wav.samples.size());
  // 255 becomes 1 and 128 becomes 0, while 0 becomes -128/127, a little below -1.
  for (uint8_t sample : wav.samples) out.push_back((sample - 128) / 127.0);
  return out;
}

double Spectrum::shareBetween(double lowHz, double highHz) const {
  double total = 0;
  double inBand = 0;
  // Bin 0 holds the constant offset, which would otherwise enter the total and shrink each share.
  for (size_t bin = 1; bin < energy.size(); ++bin) {
    total += energy[bin];
    const double frequencyHz = static_cast<double>(bin) * binHz;
    // The upper limit is left out so that adjoining bands never count a bin twice: a 100 Hz tone
    // belongs to 100..300, not to 0..100.
    if (frequencyHz >= lowHz && frequencyHz < highHz) inBand += energy[bin];
  }
  // Silence gives 0 instead of dividing 0 by 0.
  return total > 0 ? inBand / total : 0;
}

Spectrum spectrumOf(const std::vector<double>& samples, double rateHz) {
  const size_t size = samples.size();
  Spectrum spectrum;
  if (size == 0) return spectrum;
  spectrum.binHz = rateHz / static_cast<double>(size);
  // One table of the N-th roots of unity: bin k, sample n uses entry k * n mod N.
  std::vector<double> cosines(size);
  std::vector<double> sines(size);
  for (size_t n = 0; n < size; ++n) {
    const double angle = 2 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(size);
    cosines[n] = std::cos(angle);
    sines[n] = std::sin(angle);
  }
  for (size_t bin = 0; bin <= size / 2; ++bin) {
    double real = 0;
    double imaginary = 0;
    // `index` stays equal to bin * n mod size. As `bin` is at most half of `size`, one subtraction
    // is enough to bring it back into the table.
    size_t index = 0;
    for (size_t n = 0; n < size; ++n) {
      real += samples[n] * cosines[index];
      imaginary -= samples[n] * sines[index];
      index += bin;
      if (index >= size) index -= size;
    }
    // The energy is not scaled by the signal's length, so compare shares rather than raw values
    // between signals of different lengths.
    spectrum.energy.push_back(real * real + imaginary * imaginary);
  }
  return spectrum;
}

double rmsBetween(const std::vector<double>& samples, double rateHz, double firstS, double endS) {
  const auto first = std::min(samples.size(), static_cast<size_t>(std::lround(firstS * rateHz)));
  const auto end = std::min(samples.size(), static_cast<size_t>(std::lround(endS * rateHz)));
  if (end <= first) return 0;
  double sum = 0;
  for (size_t i = first; i < end; ++i) sum += samples[i] * samples[i];
  return std::sqrt(sum / static_cast<double>(end - first));
}

BleatParts splitBleat(const std::vector<double>& samples, double rateHz) {
  const auto frame = static_cast<size_t>(frameS * rateHz);
  const auto hop = static_cast<size_t>(hopS * rateHz);
  struct Frame {
    double rms = 0;
    double brightness = 0;
  };
  std::vector<Frame> frames;
  // Only whole frames are measured; a shorter rest at the end is dropped.
  for (size_t start = 0; start + frame <= samples.size(); start += hop) {
    std::vector<double> windowed(samples.begin() + static_cast<std::ptrdiff_t>(start),
                                 samples.begin() + static_cast<std::ptrdiff_t>(start + frame));
    // A Hann window keeps the loud low murmur from leaking into the bins above it.
    for (size_t n = 0; n < frame; ++n) {
      windowed[n] *= 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(n) /
                                          static_cast<double>(frame));
    }
    const double startS = static_cast<double>(start) / rateHz;
    // The loudness comes from the samples before the Hann window, which would lower it. `rateHz`
    // as the upper limit lies beyond the last bin, so the share takes in everything from 400 Hz
    // up.
    frames.push_back({rmsBetween(samples, rateHz, startS, startS + frameS),
                      spectrumOf(windowed, rateHz).shareBetween(nasalCeilingHz, rateHz)});
  }
  BleatParts parts;
  if (frames.empty()) return parts;
  // If no frame turns bright, this ends at frames.size(): the vowel is then empty, and its
  // loudness and quaver depth stay 0.
  size_t vowelFrame = 0;
  while (vowelFrame < frames.size() && frames[vowelFrame].brightness < 0.5) ++vowelFrame;
  // The frame that first turns bright is centred on the change.
  parts.nasalEndS = static_cast<double>(vowelFrame) * hopS + frameS / 2;
  double loudest = 0;
  for (const Frame& each : frames) loudest = std::max(loudest, each.rms);
  // Searching back from the end keeps a quiet trough inside the vowel from ending it early. -20 dB
  // is a tenth of the loudest frame's amplitude.
  size_t lastFrame = frames.size() - 1;
  while (lastFrame > vowelFrame && decibels(frames[lastFrame].rms / loudest) < vowelFloorDb)
    --lastFrame;
  parts.vowelEndS = static_cast<double>(lastFrame) * hopS + frameS / 2;
  parts.nasalRms = rmsBetween(samples, rateHz, 0, parts.nasalEndS);
  parts.vowelRms = rmsBetween(samples, rateHz, parts.nasalEndS, parts.vowelEndS);

  // 0.15 / 0.01 is 15 frames; rounding keeps a quotient just under 15 from becoming 14.
  const auto windowFrames = static_cast<size_t>(std::lround(quaverWindowS / hopS));
  std::vector<double> depthsDb;
  // `lastFrame` belongs to the vowel, hence the + 1. A vowel of fewer than 15 frames has no window
  // and leaves the depth at 0.
  for (size_t first = vowelFrame; first + windowFrames <= lastFrame + 1; ++first) {
    const auto [quietest, loudestInWindow] =
        std::minmax_element(frames.begin() + static_cast<std::ptrdiff_t>(first),
                            frames.begin() + static_cast<std::ptrdiff_t>(first + windowFrames),
                            [](const Frame& a, const Frame& b) { return a.rms < b.rms; });
    depthsDb.push_back(decibels(loudestInWindow->rms / quietest->rms));
  }
  if (!depthsDb.empty()) {
    // Only the middle element needs its sorted place; of an even number of depths this takes the
    // upper middle one.
    std::nth_element(depthsDb.begin(),
                     depthsDb.begin() + static_cast<std::ptrdiff_t>(depthsDb.size() / 2),
                     depthsDb.end());
    parts.quaverDepthDb = depthsDb[depthsDb.size() / 2];
  }
  return parts;
}

double decibels(double ratio) {
  // The factor is 20 because the ratio is of amplitudes, not energies: 0.5 gives about -6 dB. A
  // ratio of 0 gives minus infinity, so splitBleat drops silent frames at the end.
  return 20 * std::log10(ratio);
}

}  // namespace assettest
