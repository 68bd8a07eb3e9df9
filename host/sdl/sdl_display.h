// The SDL host's window: frames of colour numbers shown sharp, at 4:3, letterboxed in black.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/sdl/sdl_handles.h"
#include "host/sdl/viewport.h"

namespace host::sdl {

// A resizable window that shows the last frame it was given.
class SdlDisplay {
 public:
  // Opens the window (960x720 by default); throws std::runtime_error with SDL's reason.
  explicit SdlDisplay(const std::string& title);

  // Shows `frame` at once.
  void show(const Frame& frame);

  // Draws the last frame again, for an exposed or resized window.
  void redraw();

  // Uploads the last frame again, after the renderer lost its textures.
  void reloadTextures();

  // Switches between a window and desktop fullscreen.
  void toggleFullscreen();

  // The SDL id of the window, to tell its events apart.
  Uint32 windowId() const { return SDL_GetWindowID(window_.get()); }

 private:
  // Makes the frame texture fit the frame's size.
  bool ensureFrameTexture(int width, int height);
  // Makes the pre-scaled texture fit the given size; false when targets are unavailable.
  bool ensureScaledTexture(int width, int height);
  // Copies the kept pixels into the frame texture.
  void uploadFramePixels();

  WindowHandle window_;
  RendererHandle renderer_;
  TextureHandle frameTexture_;   // the frame at its own size, one texel a pixel
  TextureHandle scaledTexture_;  // the frame blown up by whole factors, sampled smoothly
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  int scaledWidth_ = 0;
  int scaledHeight_ = 0;
  bool targetsWork_ = true;
  std::vector<uint32_t> framePixels_;  // the last frame as ARGB, to re-upload after a reset
};

}  // namespace host::sdl
