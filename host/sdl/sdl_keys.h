// Turns SDL key events into the keys the emulated PC keyboard knows.
#pragma once

#include <SDL.h>

#include <optional>

#include "host/host.h"

namespace host::sdl {

// The key event for `keysym` going down or up, or none for keys the program cannot see.
// Letters and digits follow the keyboard layout (SDL's keycode); keyId is the scancode.
std::optional<KeyEvent> keyEventFor(const SDL_Keysym& keysym, bool down);

// Whether `keysym` is Alt+Enter, which toggles fullscreen and is not passed on.
bool isFullscreenToggle(const SDL_Keysym& keysym);

}  // namespace host::sdl
