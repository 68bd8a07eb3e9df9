// The title song: eight bars in A minor at 150 beats a minute, a harmonic-minor riff over
// Am-F-G-E, bass, pad and drums, ringing out on A with a fade.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/make-assets/song_instruments.h"
#include "tools/make-assets/sounds.h"
#include "tools/make-assets/synth.h"

namespace assetgen {
namespace {

constexpr int rateHz = 11025;
constexpr double beatS = 60.0 / 150.0;
constexpr double barS = 4 * beatS;
constexpr double eighthS = beatS / 2;
constexpr double sixteenthS = beatS / 4;
constexpr int bars = 8;
constexpr double tailS = 0.6;
constexpr int hold = 0;

// One bar of the arrangement: its chord and eight eighth-notes of melody (MIDI numbers,
// `hold` continues the note before).
struct Bar {
  double bassRoot;
  std::array<double, 3> chord;
  std::array<int, 8> melody;
};

constexpr double a2 = 45, f2 = 41, g2 = 43, e2 = 40;
constexpr std::array<double, 3> aMinor = {57, 60, 64}, fMajor = {53, 57, 60}, gMajor = {55, 59, 62},
                                eMajor = {52, 56, 59};

constexpr std::array<Bar, bars> arrangement = {{
    {a2, aMinor, {76, hold, 69, 72, 76, 74, 72, 71}},
    {f2, fMajor, {72, hold, 65, 69, 72, 71, 69, 67}},
    {g2, gMajor, {74, hold, 67, 71, 74, 72, 71, 69}},
    {e2, eMajor, {68, hold, 71, hold, 76, hold, 74, 71}},
    {a2, aMinor, {76, hold, 69, 72, 76, 77, 76, 74}},
    {f2, fMajor, {72, hold, 69, 72, 77, 76, 74, 72}},
    {e2, eMajor, {71, hold, 68, 71, 76, 74, 71, 68}},
    {a2, aMinor, {69, hold, hold, hold, hold, hold, hold, hold}},
}};

constexpr int lastBar = bars - 1;

void addMelody(StereoMix& lead, StereoMix& highLead) {
  for (int bar = 0; bar < bars; ++bar) {
    const auto& melody = arrangement[static_cast<size_t>(bar)].melody;
    for (int step = 0; step < 8; ++step) {
      if (melody[static_cast<size_t>(step)] == hold) continue;
      int length = 1;
      while (step + length < 8 && melody[static_cast<size_t>(step + length)] == hold) ++length;
      const double startS = bar * barS + step * eighthS;
      const double lengthS = length * eighthS - 0.03;
      const double note = melody[static_cast<size_t>(step)];
      addLeadNote(lead, startS, lengthS, note, 0.34);
      // The second half lifts the riff with an octave above it.
      if (bar >= 4 && bar < lastBar) addLeadNote(highLead, startS, lengthS, note + 12, 0.1);
    }
  }
}

void addBassAndPad(StereoMix& mix) {
  // The bass pumps eighths on the root, jumping an octave on the offbeats that drive the riff.
  constexpr std::array<int, 8> octaveJumps = {0, 0, 12, 0, 0, 12, 0, 12};
  for (int bar = 0; bar < bars; ++bar) {
    const Bar& current = arrangement[static_cast<size_t>(bar)];
    const double barStartS = bar * barS;
    addPadChord(mix, barStartS, barS - 0.05, {current.chord.begin(), current.chord.end()});
    if (bar == lastBar) {
      addBassNote(mix, barStartS, barS, current.bassRoot);
      continue;
    }
    for (int step = 0; step < 8; ++step) {
      addBassNote(mix, barStartS + step * eighthS, eighthS * 0.8,
                  current.bassRoot + octaveJumps[static_cast<size_t>(step)]);
    }
  }
}

void addDrums(StereoMix& mix) {
  Prng random(0x44524D53u);
  for (int bar = 0; bar < bars; ++bar) {
    const double barStartS = bar * barS;
    auto at = [&](int sixteenth) { return barStartS + sixteenth * sixteenthS; };
    if (bar == 0 || bar == 4 || bar == lastBar) addCrash(mix, barStartS, random);
    addKick(mix, barStartS);
    if (bar == lastBar) break;
    addKick(mix, at(8));
    if (bar % 2 == 1 && bar != 3) addKick(mix, at(11));
    addSnare(mix, at(4), 0.8, random);
    addSnare(mix, at(12), 0.8, random);
    for (int sixteenth = 0; sixteenth < 16; sixteenth += 2) {
      addHiHat(mix, at(sixteenth), sixteenth == 14 && bar % 2 == 0, random);
    }
    // Rolls into the second half and into the final chord.
    if (bar == 3 || bar == 6) {
      for (int sixteenth = 13; sixteenth < 16; ++sixteenth) {
        addSnare(mix, at(sixteenth), 0.45 + 0.15 * (sixteenth - 13), random);
      }
    }
  }
}

}  // namespace

PcmSound makeTitleSong() {
  const double lengthS = bars * barS + tailS;
  StereoMix mix(rateHz, lengthS);
  StereoMix lead(rateHz, lengthS);
  StereoMix highLead(rateHz, lengthS);
  addMelody(lead, highLead);
  addBassAndPad(mix);
  addDrums(mix);
  for (int64_t i = 0; i < mix.frames(); ++i) {
    const auto frame = static_cast<size_t>(i);
    mix.left[frame] += lead.left[frame] + highLead.left[frame];
    mix.right[frame] += lead.right[frame] + highLead.right[frame];
  }
  addPingPongEcho(mix, lead, 3 * sixteenthS, 0.3);

  // Soft saturation glues the mix; the last bar fades out as it rings.
  const double fadeStartS = lastBar * barS + 0.2;
  std::vector<double> interleaved;
  interleaved.reserve(static_cast<size_t>(mix.frames()) * 2);
  for (int64_t i = 0; i < mix.frames(); ++i) {
    const double t = static_cast<double>(i) / rateHz;
    double fade = 1.0;
    if (t > fadeStartS) {
      fade = 0.5 + 0.5 * std::cos(std::numbers::pi *
                                  std::min(1.0, (t - fadeStartS) / (lengthS - fadeStartS)));
    }
    interleaved.push_back(std::tanh(1.2 * mix.left[static_cast<size_t>(i)]) * fade);
    interleaved.push_back(std::tanh(1.2 * mix.right[static_cast<size_t>(i)]) * fade);
  }
  normalisePeak(interleaved, 0.9);
  return {rateHz, 2, toFloatSamples(interleaved)};
}

}  // namespace assetgen
