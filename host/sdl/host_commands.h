// The keys the window host keeps for itself: they never reach the emulated PC.
#pragma once

#include <SDL.h>

namespace host::sdl {

// What a host key asks the window to do.
enum class HostCommand {
  none,         // not a host key: the program may get it
  fullscreen,   // Alt+Enter: a window or the full screen
  screenshot,   // F12: the screen saved as a PNG in the pictures folder
  mute,         // Alt+M: sound off or on again
  volumeDown,   // Alt+minus: 10 % quieter
  volumeUp,     // Alt+plus (or Alt+= where plus needs Shift): 10 % louder
  pause,        // Pause or Alt+P: the emulated PC stops or goes on
  fastForward,  // Tab, held: the emulated PC runs eight times as fast, silent
};

// The host command `keysym` asks for when it goes down, or none.
HostCommand hostCommandFor(const SDL_Keysym& keysym);

}  // namespace host::sdl
