// The BIOS buffer words of the keys a player can type: scan code high, character low.
#pragma once

#include <cstdint>
#include <optional>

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

}  // namespace host
