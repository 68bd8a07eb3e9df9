// Scan codes of the PC/AT keyboard (US layout), as the BIOS stores them with each character.
#include "host/pc_keys.h"

#include <string_view>

namespace host {
namespace {

// Characters of one physical key row, unshifted and shifted, with the scan code of the first.
struct KeyRow {
  std::string_view plain;
  std::string_view shifted;
  uint8_t firstScan;
};

constexpr KeyRow rows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

}  // namespace

std::optional<uint16_t> biosWordForCharacter(char c) {
  if (c == ' ') return keySpace;
  for (const KeyRow& row : rows) {
    for (std::string_view keys : {row.plain, row.shifted}) {
      const auto at = keys.find(c);
      if (at != std::string_view::npos) {
        const auto scan = static_cast<uint16_t>(row.firstScan + at);
        return static_cast<uint16_t>(scan << 8 | static_cast<uint8_t>(c));
      }
    }
  }
  return std::nullopt;
}

std::optional<uint16_t> biosWordForKeypadDigit(int digit) {
  // Keypad scan codes, 0 to 9.
  constexpr uint8_t scans[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  if (digit < 0 || digit > 9) return std::nullopt;
  return static_cast<uint16_t>(scans[digit] << 8 | ('0' + digit));
}

}  // namespace host
