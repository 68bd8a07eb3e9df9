// The random generator: a 24-bit linear congruential state, reseeded from a number's top bits.
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/services.h"

float randomUnit() {
  noteProgramBusy();
  uint32_t& state = platformState().randomState;
  state = static_cast<uint32_t>((uint64_t{state} * 16598013u + 12820163u) & 0xFFFFFF);
  return static_cast<float>(state) / 16777216.0f;
}

void reseedRandom(double seed) {
  noteProgramBusy();
  uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  const auto top = static_cast<uint32_t>((bits >> 48) & 0xFFFF);
  const auto next = static_cast<uint32_t>((bits >> 32) & 0xFFFF);
  uint32_t& state = platformState().randomState;
  state = ((top ^ next) << 8) | (state & 0xFF);
}
