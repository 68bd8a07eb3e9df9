// Whether SDL's video reached a window system, or fell back to drawing for no one.
#pragma once

namespace host::sdl {

// False when SDL's video came up on its offscreen or dummy driver without SDL_VIDEODRIVER
// naming it: no window system was reachable (no DISPLAY, a server that is not there), so a
// window would never be seen. Call it once the video subsystem is up.
bool videoReachesAWindowSystem();

}  // namespace host::sdl
