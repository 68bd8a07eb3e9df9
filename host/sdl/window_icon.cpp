// The window's icon handed to SDL as a surface over the compiled-in pixels.
#include "host/sdl/window_icon.h"

#include <SDL.h>

#include <memory>

namespace host::sdl {

void setWindowIcon(SDL_Window* window) {
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(windowIconRgba),
                                         windowIconSidePx, windowIconSidePx, 32,
                                         windowIconSidePx * 4, SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  // A window without its icon still plays: the window system shows its own.
  if (icon) SDL_SetWindowIcon(window, icon.get());
}

}  // namespace host::sdl
