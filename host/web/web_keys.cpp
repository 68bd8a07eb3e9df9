// Key mapping of the web page: the layout's letters and digits, keypad, cursor keys, Esc, Enter.
#include "host/web/web_keys.h"

#include "host/pc_keys.h"

namespace host::web {
namespace {

// The digit of a key whose place is `prefix` and a digit ("Digit1", "Numpad7"), or -1.
int digitOfCode(std::string_view code, std::string_view prefix) {
  if (code.size() != prefix.size() + 1 || !code.starts_with(prefix)) return -1;
  const char digit = code.back();
  return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

// The word of a key that names a fixed PC key, whatever the modifiers.
std::optional<uint16_t> fixedKeyWord(std::string_view key) {
  if (key == "Escape") return keyEsc;
  if (key == "Enter") return keyEnter;
  if (key == " ") return keySpace;
  // The keypad's digits with Num Lock off arrive as these too.
  if (key == "ArrowUp") return keyUp;
  if (key == "ArrowDown") return keyDown;
  if (key == "ArrowLeft") return keyLeft;
  if (key == "ArrowRight") return keyRight;
  return std::nullopt;
}

}  // namespace

std::optional<uint16_t> biosWordForPageKey(const PageKey& pageKey) {
  if (const auto fixed = fixedKeyWord(pageKey.key)) return fixed;
  // A keypad digit with Num Lock on; off, the layout made a cursor key or nothing of it.
  const int keypadDigit = digitOfCode(pageKey.code, "Numpad");
  if (keypadDigit >= 0) {
    if (pageKey.key.size() == 1 && pageKey.key[0] == '0' + keypadDigit) {
      return biosWordForKeypadDigit(keypadDigit);
    }
    return std::nullopt;
  }
  // Ctrl and Alt make other words on a PC (control codes, Alt codes) that the program ignores.
  if (pageKey.ctrl || pageKey.alt) return std::nullopt;
  // The layout has applied Shift and Caps Lock to a letter already.
  if (pageKey.key.size() == 1) {
    const char c = pageKey.key[0];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      return biosWordForCharacter(c);
    }
  }
  // Layouts such as AZERTY put symbols on the digit row; the key still means its digit.
  const int rowDigit = digitOfCode(pageKey.code, "Digit");
  if (rowDigit >= 0) return biosWordForCharacter(static_cast<char>('0' + rowDigit));
  return std::nullopt;
}

}  // namespace host::web
