// Which keys are the window host's own: fullscreen, screenshot, volume, mute, pause and fast
// forward.
#include "host/sdl/host_commands.h"

#include "host/sdl/sdl_keys.h"

namespace host::sdl {

HostCommand hostCommandFor(const SDL_Keysym& keysym) {
  if (isFullscreenToggle(keysym)) return HostCommand::fullscreen;
  if (keysym.sym == SDLK_F12) return HostCommand::screenshot;
  if (keysym.scancode == SDL_SCANCODE_PAUSE) return HostCommand::pause;
  // The game has no use for Tab; Alt+Tab is the window system's.
  if (keysym.scancode == SDL_SCANCODE_TAB && (keysym.mod & KMOD_ALT) == 0) {
    return HostCommand::fastForward;
  }
  if ((keysym.mod & KMOD_ALT) == 0) return HostCommand::none;
  // By the layout's keycodes, so Alt+minus is the key that types a minus wherever it lies.
  switch (keysym.sym) {
    case SDLK_m:
      return HostCommand::mute;
    case SDLK_p:
      return HostCommand::pause;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return HostCommand::volumeDown;
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
    case SDLK_EQUALS:
      return HostCommand::volumeUp;
    default:
      return HostCommand::none;
  }
}

}  // namespace host::sdl
