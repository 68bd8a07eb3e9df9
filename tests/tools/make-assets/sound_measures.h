// Measures of the generated sounds' spectra and loudness, for the asset tests: plain DFTs,
// written apart from the generator's filters so that a shared mistake cannot hide.
#pragma once

#include <vector>

#include "format_readers.h"

namespace assettest {

// The samples of an 8-bit WAV as -1..1 (128 is 0), channels still interleaved.
std::vector<double> centredSamples(const WavContents& wav);

// The energy of a signal by frequency, from one plain DFT of the whole signal.
struct Spectrum {
  // The width of a bin.
  double binHz = 0;
  // The energy of each bin from 0 Hz to half the rate.
  std::vector<double> energy;

  // The share of the energy (0 Hz left out) in the bins from `lowHz` up to below `highHz`.
  double shareBetween(double lowHz, double highHz) const;
};

// The spectrum of `samples` sampled at `rateHz`.
Spectrum spectrumOf(const std::vector<double>& samples, double rateHz);

// The root mean square of `samples` from `firstS` to `endS` seconds.
double rmsBetween(const std::vector<double>& samples, double rateHz, double firstS, double endS);

// The "m" and the vowel of a bleat, told apart by the spectrum of 20 ms frames (every 10 ms): the
// "m" runs from the start while less than half of a frame's energy is above 400 Hz, the vowel from
// there to the last frame within 20 dB of the loudest.
struct BleatParts {
  // When the "m" gives way to the vowel.
  double nasalEndS = 0;
  // When the vowel has faded by 20 dB.
  double vowelEndS = 0;
  // The root mean square of the "m".
  double nasalRms = 0;
  // The root mean square of the vowel.
  double vowelRms = 0;
  // How far the vowel's loudness shakes: the median, over windows of 150 ms (one quaver and a
  // little), of the loudest frame against the quietest, in decibels.
  double quaverDepthDb = 0;
};

// Finds the "m" and the vowel in a mono bleat sampled at `rateHz`.
BleatParts splitBleat(const std::vector<double>& samples, double rateHz);

// `ratio` of two amplitudes in decibels.
double decibels(double ratio);

}  // namespace assettest
