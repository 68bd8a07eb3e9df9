// Whether an accelerated SDL renderer may draw the window: one a graphics device draws, not a
// CPU rasteriser.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

namespace host::sdl {

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU (llvmpipe and the like).
bool isSoftwareRasteriser(std::string_view glRenderer);

// The GL_RENDERER of `renderer`'s GL context, or empty when it draws without GL.
std::string glRendererOf(SDL_Renderer* renderer);

// Whether SDL's accelerated renderer is worth timing against the window surface here. On Linux
// a child process tries it and says yes only when a graphics device draws, so GL's libraries
// and threads never enter this one: call it before SDL's video starts. Elsewhere yes where SDL
// offers an accelerated renderer. False under SDL's dummy and offscreen drivers, and when
// SDL_RENDER_DRIVER names the renderer anyway.
bool acceleratedRendererAvailable();

// Keeps SDL's software renderer off GL: its window surface is the window system's own image.
void keepSoftwareRenderingOffGl();

}  // namespace host::sdl
