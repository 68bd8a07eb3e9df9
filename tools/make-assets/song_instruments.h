// The instruments of the title song, each rendering single notes or hits into a stereo mix.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/make-assets/prng.h"

namespace assetgen {

// Two channels of samples that notes are added into.
class StereoMix {
 public:
  // An empty mix of `lengthS` seconds at `rateHz`.
  StereoMix(int rateHz, double lengthS);
  // Adds `sample` at frame `frame`, placed by `pan` from -1 (left) to 1 (right) at equal power.
  void add(int64_t frame, double sample, double pan);
  // Samples per second.
  int rateHz() const { return rate; }
  // Frames in the mix.
  int64_t frames() const { return static_cast<int64_t>(left.size()); }
  // The two channels.
  std::vector<double> left;
  std::vector<double> right;

 private:
  int rate = 0;
};

// A resonant, squelchy sawtooth bass note.
void addBassNote(StereoMix& mix, double startS, double lengthS, double note);

// A lead note from two detuned sawtooths spread left and right, with delayed vibrato.
void addLeadNote(StereoMix& mix, double startS, double lengthS, double note, double gain);

// A soft, slowly swelling chord of filtered square waves.
void addPadChord(StereoMix& mix, double startS, double lengthS, const std::vector<double>& notes);

// A bass drum: a falling sine with a click.
void addKick(StereoMix& mix, double startS);

// A snare drum: a noise burst over a short tone.
void addSnare(StereoMix& mix, double startS, double gain, Prng& random);

// A hi-hat: a short (closed) or longer (open) hiss.
void addHiHat(StereoMix& mix, double startS, bool open, Prng& random);

// A crash cymbal: a long, bright hiss.
void addCrash(StereoMix& mix, double startS, Prng& random);

// Adds `source` to `mix` as ping-pong echoes: `delayS` apart, each `feedback` times the last and
// duller, alternating right and left.
void addPingPongEcho(StereoMix& mix, const StereoMix& source, double delayS, double feedback);

}  // namespace assetgen
