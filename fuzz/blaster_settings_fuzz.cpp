// Fuzzes the BLASTER reader with any text as the variable's value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "fuzz/quiet_host.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "sound/blaster_settings.h"

namespace {

constexpr int16_t highestPort = 0xFFF;  // three hexadecimal digits
constexpr int16_t lowestCode = -2;
constexpr int16_t highestChannel = 7;

[[noreturn]] void fail(const char* what, int16_t result) {
  std::fprintf(stderr, "readBlasterSettings: %s (result %d, channel %d)\n", what, result,
               sbDmaChannel);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An environment string ends at its first NUL.
  const auto* text = reinterpret_cast<const char*>(data);
  const std::string value(text, std::find(text, text + size, '\0'));

  // One machine for every value; only its BLASTER setting changes.
  static fuzz_support::QuietHost host;
  static machine::Machine machine = [] {
    machine::MachineConfig config;
    config.card.present = false;  // a card would add its own BLASTER entry to an empty value
    return machine::Machine(host, host, std::move(config));
  }();
  machine.setEnvironment("BLASTER", value);
  attachMachine(machine);
  sbDmaChannel = 0;
  const int16_t result = readBlasterSettings();
  detachMachine();

  if (result < lowestCode || result > highestPort) fail("result out of range", result);
  if (value.empty() && result != 0) fail("an empty value gave settings", result);
  if (result > 0 && (sbDmaChannel < 0 || sbDmaChannel > highestChannel)) {
    fail("a good port with a bad channel", result);
  }
  return 0;
}
