// A small pseudo-random generator with a fixed seed, so every build draws and sounds the same.
#pragma once

#include <cstdint>

namespace assetgen {

// Marsaglia's xorshift32: fast, tiny and identical on every platform.
class Prng {
 public:
  // A generator started from `seed` (0 is replaced, as xorshift cannot leave 0).
  explicit Prng(uint32_t seed) : state(seed != 0 ? seed : 0x9E3779B9u) {}

  // The next 32 random bits.
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  // A number in [0, 1).
  double unit() { return (next() >> 8) * (1.0 / 16777216.0); }
  // A number in [-1, 1).
  double signedUnit() { return 2.0 * unit() - 1.0; }

 private:
  uint32_t state = 1;
};

}  // namespace assetgen
