// Finds a sound the card played in a recording of what a device played, and says how well the
// two agree: where it begins, whether it is the same sound all through, its length, held
// stretches and a rumble below 50 Hz that the card never made.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <vector>

namespace song_match {

namespace fs = std::filesystem;

// One side of a sound, as 16-bit levels, with its rate.
struct Track {
  std::vector<double> levels;
  double rateHz = 0;
  double seconds() const { return static_cast<double>(levels.size()) / rateHz; }
};

// The left side of an 8-bit WAV file as the card wrote it; empty if it is not one.
inline Track readCardWave(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  const auto word = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8; };
  Track track;
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return track;
  const int channelCount = word(22);
  track.rateHz = word(24) | word(26) << 16;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const size_t length = word(at + 4) | static_cast<size_t>(word(at + 6)) << 16;
    if (std::memcmp(&bytes[at], "data", 4) == 0) {
      const size_t end = std::min(bytes.size(), at + 8 + length);
      for (size_t i = at + 8; i < end; i += static_cast<size_t>(channelCount)) {
        track.levels.push_back((bytes[i] - 128) * 256.0);
      }
      break;
    }
    at += 8 + length + (length & 1);
  }
  return track;
}

// The left side of a raw recording of 16-bit little-endian stereo frames at `rateHz`.
inline Track readRecording(const fs::path& path, double rateHz) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  Track track;
  track.rateHz = rateHz;
  for (size_t at = 0; at + 3 < bytes.size(); at += 4) {
    int16_t left = 0;
    std::memcpy(&left, &bytes[at], 2);
    track.levels.push_back(left);
  }
  return track;
}

// What was found of the card's sound in the recording.
struct Match {
  double onsetSeconds = 0;       // where it begins in the recording
  double heardSeconds = 0;       // from its first sound to its last in the recording
  double cardSeconds = 0;        // the same in what the card played
  double worstCorrelation = 1;   // of the worst stretch, each aligned on its own (1: the same)
  double goodShare = 0;          // of the stretches, the share that agree (correlation 0.9 on)
  double largestDriftMs = 0;     // how far a stretch lay from where the start put it
  double worstLowShare = 0;      // the largest share of a tenth of a second below 50 Hz, heard
  double cardWorstLowShare = 0;  // the same in what the card played
  double longestHeldMs = 0;      // the longest run of one level, heard
  double cardLongestHeldMs = 0;  // the same in what the card played
};

// A level this far from the middle counts as sound: one step of the card's 8 bits.
inline constexpr double soundLevel = 256;

// The first and one past the last index of `track` that carry sound.
inline std::pair<size_t, size_t> soundRange(const Track& track) {
  size_t first = track.levels.size();
  size_t last = 0;
  for (size_t at = 0; at < track.levels.size(); ++at) {
    if (std::abs(track.levels[at]) < soundLevel) continue;
    first = std::min(first, at);
    last = at + 1;
  }
  return {first, std::max(first, last)};
}

// `track` from `first` to `last` at `rateHz`, by straight lines between its levels.
inline std::vector<double> resampled(const Track& track, size_t first, size_t last, double rateHz) {
  std::vector<double> out;
  const double step = track.rateHz / rateHz;
  for (double at = static_cast<double>(first); at + 1 < static_cast<double>(last); at += step) {
    const auto whole = static_cast<size_t>(at);
    const double part = at - static_cast<double>(whole);
    out.push_back(track.levels[whole] * (1 - part) + track.levels[whole + 1] * part);
  }
  return out;
}

// The correlation of `a` from `aAt` with `b` from `bAt` over `length` levels, the means taken out.
inline double correlation(const std::vector<double>& a, size_t aAt, const std::vector<double>& b,
                          size_t bAt, size_t length) {
  double sumA = 0, sumB = 0, sumAB = 0, sumAA = 0, sumBB = 0;
  for (size_t i = 0; i < length; ++i) {
    const double x = a[aAt + i];
    const double y = b[bAt + i];
    sumA += x, sumB += y, sumAB += x * y, sumAA += x * x, sumBB += y * y;
  }
  const auto n = static_cast<double>(length);
  const double covariance = sumAB - sumA * sumB / n;
  const double spread = std::sqrt((sumAA - sumA * sumA / n) * (sumBB - sumB * sumB / n));
  return spread > 0 ? covariance / spread : 0;
}

// The largest share of the energy below 50 Hz in any tenth of a second of `levels`.
inline double worstLowShare(const std::vector<double>& levels, double rateHz) {
  const double smoothing = 1 - std::exp(-2 * std::numbers::pi * 50 / rateHz);
  const auto windowLength = static_cast<size_t>(rateHz / 10);
  double low = 0, lowEnergy = 0, restEnergy = 0, worst = 0;
  for (size_t at = 0; at < levels.size(); ++at) {
    low += (levels[at] - low) * smoothing;
    lowEnergy += low * low;
    restEnergy += (levels[at] - low) * (levels[at] - low);
    if ((at + 1) % windowLength != 0) continue;
    // A quiet tenth says nothing either way.
    if (lowEnergy + restEnergy > windowLength * soundLevel * soundLevel) {
      worst = std::max(worst, lowEnergy / (lowEnergy + restEnergy));
    }
    lowEnergy = restEnergy = 0;
  }
  return worst;
}

// The longest run of one level in `levels`, in milliseconds at `rateHz`.
inline double longestHeldMs(const std::vector<double>& levels, double rateHz) {
  size_t run = 1, longest = levels.empty() ? 0 : 1;
  for (size_t at = 1; at < levels.size(); ++at) {
    run = levels[at] == levels[at - 1] ? run + 1 : 1;
    longest = std::max(longest, run);
  }
  return 1000.0 * static_cast<double>(longest) / rateHz;
}

// Finds `card` in `heard`: each stretch of 50 ms, every quarter of a second, is aligned on its
// own within `searchMs` of where the ones before foretell, and compared at the pace they give,
// as the device's stream is played up to 1 % faster or slower to follow the device's clock;
// nothing when `heard` has no sound.
inline std::optional<Match> find(const Track& card, const Track& heard, double searchMs = 30) {
  const auto [cardFirst, cardLast] = soundRange(card);
  const auto [heardFirst, heardLast] = soundRange(heard);
  if (cardFirst >= cardLast || heardFirst >= heardLast) return std::nullopt;
  Match match;
  match.onsetSeconds = static_cast<double>(heardFirst) / heard.rateHz;
  match.heardSeconds = static_cast<double>(heardLast - heardFirst) / heard.rateHz;
  match.cardSeconds = static_cast<double>(cardLast - cardFirst) / card.rateHz;
  const std::vector<double> cardAtHeardRate = resampled(card, cardFirst, cardLast, heard.rateHz);
  const std::vector<double> heardSound(
      heard.levels.begin() + static_cast<std::ptrdiff_t>(heardFirst),
      heard.levels.begin() + static_cast<std::ptrdiff_t>(heardLast));

  const auto stretchLength = static_cast<size_t>(heard.rateHz / 20);
  const auto stretchStep = static_cast<size_t>(heard.rateHz / 4);
  const auto search = static_cast<std::ptrdiff_t>(searchMs / 1000 * heard.rateHz);
  std::ptrdiff_t drift = 0;
  std::ptrdiff_t firstDrift = 0;
  double slope = 0;  // the drift so far for each level of the card: the pace the device plays at
  size_t stretches = 0, good = 0;
  for (size_t at = 0; at + stretchLength < cardAtHeardRate.size(); at += stretchStep) {
    double best = -1;
    const auto foretold =
        drift + static_cast<std::ptrdiff_t>(std::lround(slope * static_cast<double>(stretchStep)));
    std::ptrdiff_t bestDrift = foretold;
    // The card's stretch at the pace the device has played it so far (up to 2 % off).
    const double pace = std::clamp(1 + slope, 0.98, 1.02);
    std::vector<double> paced;
    for (size_t i = 0; i < stretchLength; ++i) {
      const double from = static_cast<double>(at) + static_cast<double>(i) / pace;
      const auto whole = std::min(static_cast<size_t>(from), cardAtHeardRate.size() - 2);
      const double part = from - static_cast<double>(whole);
      paced.push_back(cardAtHeardRate[whole] * (1 - part) + cardAtHeardRate[whole + 1] * part);
    }
    const auto tryDrift = [&](std::ptrdiff_t candidate) {
      const std::ptrdiff_t heardAt = static_cast<std::ptrdiff_t>(at) + candidate;
      if (heardAt < 0 || static_cast<size_t>(heardAt) + stretchLength > heardSound.size()) return;
      const double found =
          correlation(paced, 0, heardSound, static_cast<size_t>(heardAt), stretchLength);
      if (found > best) best = found, bestDrift = candidate;
    };
    // Coarse steps first, then every level around the best of them.
    for (std::ptrdiff_t candidate = foretold - search; candidate <= foretold + search;
         candidate += 4) {
      tryDrift(candidate);
    }
    const std::ptrdiff_t coarse = bestDrift;
    for (std::ptrdiff_t candidate = coarse - 3; candidate <= coarse + 3; ++candidate) {
      tryDrift(candidate);
    }
    if (stretches == 0) firstDrift = bestDrift;
    drift = bestDrift;
    // From the first stretch on, so that one jump (a device that missed a moment) barely moves it.
    if (at > 0) slope = static_cast<double>(drift - firstDrift) / static_cast<double>(at);
    ++stretches;
    if (best >= 0.9) ++good;
    match.worstCorrelation = std::min(match.worstCorrelation, best);
    match.largestDriftMs =
        std::max(match.largestDriftMs,
                 std::abs(static_cast<double>(drift - firstDrift)) * 1000 / heard.rateHz);
  }
  match.goodShare = stretches == 0 ? 0 : static_cast<double>(good) / static_cast<double>(stretches);
  match.worstLowShare = worstLowShare(heardSound, heard.rateHz);
  match.cardWorstLowShare = worstLowShare(cardAtHeardRate, heard.rateHz);
  match.longestHeldMs = longestHeldMs(heardSound, heard.rateHz);
  const std::vector<double> cardSound(card.levels.begin() + static_cast<std::ptrdiff_t>(cardFirst),
                                      card.levels.begin() + static_cast<std::ptrdiff_t>(cardLast));
  match.cardLongestHeldMs = longestHeldMs(cardSound, card.rateHz);
  return match;
}

}  // namespace song_match
