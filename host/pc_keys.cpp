// Scan codes of the PC/AT keyboard (US layout), and the names scripts, recordings and settings give
// keys.
#include "host/pc_keys.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <string>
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

struct NamedKey {
  std::string_view name;
  uint16_t biosWord;
};

constexpr std::array namedKeys = {
    NamedKey{"<up>", keyUp},       NamedKey{"<down>", keyDown}, NamedKey{"<left>", keyLeft},
    NamedKey{"<right>", keyRight}, NamedKey{"<esc>", keyEsc},   NamedKey{"<space>", keySpace},
    NamedKey{"<enter>", keyEnter},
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

std::optional<uint16_t> scriptKeyWord(std::string_view key) {
  if (key.size() == 1) return biosWordForCharacter(key[0]);
  for (const NamedKey& named : namedKeys) {
    if (key == named.name) return named.biosWord;
  }
  // Any key by its BIOS word, as a recording writes the keys that have no name: <4838>.
  if (key.size() == 6 && key.front() == '<' && key.back() == '>') {
    uint16_t word = 0;
    const auto [end, error] = std::from_chars(key.data() + 1, key.data() + 5, word, 16);
    if (error == std::errc() && end == key.data() + 5) return word;
  }
  return std::nullopt;
}

std::string scriptKeyName(uint16_t biosWord) {
  for (const NamedKey& named : namedKeys) {
    if (named.biosWord == biosWord) return std::string(named.name);
  }
  // A character stands for itself where it types this very word (and starts no comment).
  const auto character = static_cast<char>(biosWord & 0xFF);
  if (character > ' ' && character < 0x7F && character != '#' &&
      biosWordForCharacter(character) == biosWord) {
    return std::string(1, character);
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "<%04X>", static_cast<unsigned>(biosWord));
  return hex;
}

std::string printableWord(std::string_view word) {
  std::string shown;
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      constexpr char hex[] = "0123456789abcdef";
      shown += "\\x";
      shown += hex[byte >> 4];
      shown += hex[byte & 0xF];
    }
  }
  return shown;
}

}  // namespace host
