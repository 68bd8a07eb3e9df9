// The window's icon: Kopflos's own crosshair, its pixels written by make-assets at build time.
#pragma once

struct SDL_Window;

namespace host::sdl {

// The side of the square icon in pixels.
extern const int windowIconSidePx;
// The icon's pixels as red, green, blue and alpha bytes, row by row from the top.
extern const unsigned char windowIconRgba[];

// Shows the game's icon for `window` in the window system's title bar and task switcher.
void setWindowIcon(SDL_Window* window);

}  // namespace host::sdl
