// Which SDL renderer the window gets: an accelerated one where a graphics device draws, SDL's
// software renderer where only the CPU would.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

namespace host::sdl {

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU (llvmpipe and the like).
bool isSoftwareRasteriser(std::string_view glRenderer);

// The GL_RENDERER of `renderer`'s GL context, or empty when it draws without GL.
std::string glRendererOf(SDL_Renderer* renderer);

// Whether SDL's accelerated renderer would draw with a graphics device here. On Linux a child
// process tries it, so GL's libraries and threads never enter this one: call it before SDL's
// video starts. False without a DRM render node, under SDL's dummy and offscreen drivers, and
// when SDL_RENDER_DRIVER names the renderer anyway.
bool acceleratedRendererAvailable();

// Keeps SDL's software renderer off GL: its window surface is the window system's own image.
void keepSoftwareRenderingOffGl();

}  // namespace host::sdl
