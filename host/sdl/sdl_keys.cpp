// Key mapping of the SDL host: layout-aware letters and digits, keypad, cursor keys, Esc, Enter.
#include "host/sdl/sdl_keys.h"

#include <cctype>

#include "host/pc_keys.h"

namespace host::sdl {
namespace {

// A keypad digit's scancode as the digit, or -1.
int keypadDigit(SDL_Scancode scancode) {
  if (scancode == SDL_SCANCODE_KP_0) return 0;
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return 1 + (scancode - SDL_SCANCODE_KP_1);
  }
  return -1;
}

// A top-row digit key's scancode as the digit, or -1.
int topRowDigit(SDL_Scancode scancode) {
  if (scancode == SDL_SCANCODE_0) return 0;
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return 1 + (scancode - SDL_SCANCODE_1);
  }
  return -1;
}

// The word of a key that names a fixed PC key, whatever the modifiers.
std::optional<uint16_t> fixedKeyWord(const SDL_Keysym& keysym) {
  switch (keysym.sym) {
    case SDLK_ESCAPE:
      return keyEsc;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return keyEnter;
    case SDLK_SPACE:
      return keySpace;
    case SDLK_UP:
      return keyUp;
    case SDLK_DOWN:
      return keyDown;
    case SDLK_LEFT:
      return keyLeft;
    case SDLK_RIGHT:
      return keyRight;
    default:
      break;
  }
  return std::nullopt;
}

// The word of a keypad key: a digit with Num Lock on, the cursor key printed on it without.
std::optional<uint16_t> keypadWord(const SDL_Keysym& keysym) {
  const int digit = keypadDigit(keysym.scancode);
  if (digit < 0) return std::nullopt;
  if ((keysym.mod & KMOD_NUM) != 0) return biosWordForKeypadDigit(digit);
  switch (digit) {
    case 8:
      return keyUp;
    case 2:
      return keyDown;
    case 4:
      return keyLeft;
    case 6:
      return keyRight;
    default:
      return std::nullopt;
  }
}

// The word of a letter or digit typed by the layout, or none.
std::optional<uint16_t> typedWord(const SDL_Keysym& keysym) {
  // Ctrl and Alt make other words on a PC (control codes, Alt codes) that the program ignores.
  if ((keysym.mod & (KMOD_CTRL | KMOD_ALT)) != 0) return std::nullopt;
  const SDL_Keycode sym = keysym.sym;
  if (sym >= SDLK_a && sym <= SDLK_z) {
    const bool shifted = (keysym.mod & KMOD_SHIFT) != 0;
    const bool capsLock = (keysym.mod & KMOD_CAPS) != 0;
    const char letter = static_cast<char>(sym);
    return biosWordForCharacter(
        shifted != capsLock ? static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))
                            : letter);
  }
  if (sym >= SDLK_0 && sym <= SDLK_9) return biosWordForCharacter(static_cast<char>(sym));
  // Layouts such as AZERTY put symbols on the digit row's keycodes; the key still means its digit.
  const int digit = topRowDigit(keysym.scancode);
  if (digit >= 0) return biosWordForCharacter(static_cast<char>('0' + digit));
  return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> keyEventFor(const SDL_Keysym& keysym, bool down) {
  std::optional<uint16_t> word = keypadWord(keysym);
  if (!word) word = fixedKeyWord(keysym);
  if (!word) word = typedWord(keysym);
  if (!word) return std::nullopt;
  return KeyEvent{.down = down, .keyId = static_cast<int>(keysym.scancode), .biosWord = *word};
}

bool isFullscreenToggle(const SDL_Keysym& keysym) {
  return (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER) && (keysym.mod & KMOD_ALT) != 0;
}

}  // namespace host::sdl
