// Telling a window system SDL reached from its offscreen and dummy fallbacks.
#include "host/sdl/window_system.h"

#include <SDL.h>

#include <string_view>

namespace host::sdl {

bool videoReachesAWindowSystem() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (!current) return false;
  const std::string_view driver(current);
  if (driver != "offscreen" && driver != "dummy") return true;
  // Asked for by name (the tests' dummy display among them), it is what was wanted.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked && std::string_view(asked).find(driver) != std::string_view::npos;
}

}  // namespace host::sdl
