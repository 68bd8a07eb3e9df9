// The BIOS buffer words of the keys a player can type: scan code high, character low.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

inline constexpr uint16_t keyEsc = 0x011B;
inline constexpr uint16_t keyEnter = 0x1C0D;
inline constexpr uint16_t keySpace = 0x3920;
inline constexpr uint16_t keyUp = 0x4800;
inline constexpr uint16_t keyDown = 0x5000;
inline constexpr uint16_t keyLeft = 0x4B00;
inline constexpr uint16_t keyRight = 0x4D00;

// The word a key of the US layout puts in the buffer when it types `c`; none for characters
// the PC keyboard cannot type.
std::optional<uint16_t> biosWordForCharacter(char c);

// The word a keypad digit puts in the buffer with Num Lock on.
std::optional<uint16_t> biosWordForKeypadDigit(int digit);

// The BIOS word of a key as scripts, recordings, the settings file and the gamepad map name it:
// one character, a bracketed name like <esc>, or <XXXX> for any word.
std::optional<uint16_t> scriptKeyWord(std::string_view key);

// The key as a script writes it: a character, a bracketed name, or <XXXX> for its BIOS word.
std::string scriptKeyName(uint16_t biosWord);

// The word as a message can show it: bytes that do not print are written as \xNN.
std::string printableWord(std::string_view word);

}  // namespace host
