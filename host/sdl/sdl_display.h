// The SDL host's window: frames of colour numbers shown at 4:3, scaled as the settings ask,
// letterboxed in black.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/sdl/frame_texels.h"
#include "host/sdl/sdl_handles.h"
#include "host/sdl/viewport.h"
#include "host/window_options.h"

namespace host::sdl {

// A resizable window that shows the last frame it was given.
class SdlDisplay {
 public:
  // Opens the window at the largest whole multiple of 640x480 the desktop takes, drawn by SDL's
  // accelerated renderer when `accelerated` (see acceleratedRendererAvailable()) and by its
  // software renderer otherwise; throws std::runtime_error with SDL's reason.
  explicit SdlDisplay(const std::string& title, DisplaySettings settings = {},
                      bool accelerated = false);

  // Shows `frame`, converting only the rows that changed; a frame like the last shows nothing.
  void show(const Frame& frame);

  // Draws the last frame again, for an exposed or resized window.
  void redraw();

  // Uploads the last frame again, after the renderer lost its textures.
  void reloadTextures();

  // Switches between a window and desktop fullscreen.
  void toggleFullscreen();

  // The SDL id of the window, to tell its events apart.
  Uint32 windowId() const { return SDL_GetWindowID(window_.get()); }

  // The name of the SDL renderer drawing the window ("software", "opengl", ...).
  std::string rendererName() const;

  // The last frame's width in pixels, 0 before the first.
  int frameWidth() const { return frameWidth_; }
  // The last frame's height in pixels, 0 before the first.
  int frameHeight() const { return frameHeight_; }
  // The last frame's colour numbers, row by row.
  const std::vector<uint8_t>& framePixels() const { return pixels_; }
  // The colours the last frame's numbers showed, 256 red, green and blue bytes.
  const std::array<uint8_t, 256 * 3>& framePaletteRgb() const { return paletteRgb_; }

 private:
  // Frees a pixel format description.
  struct FormatDeleter {
    void operator()(SDL_PixelFormat* format) const { SDL_FreeFormat(format); }
  };

  // Opens the window at its default size.
  void openWindow(const std::string& title);
  // Opens the renderer: the one SDL_RENDER_DRIVER names, else as `accelerated` says.
  void openRenderer(bool accelerated);
  // Works out the layout for the window's size and makes the texture fit it; false without one.
  bool fitTexture();
  // Writes the texture rows that show frame rows `rows`.
  void uploadRows(RowSpan rows);
  // Draws the texture and the black bars round it, and presents them.
  void draw();

  DisplaySettings settings_;
  WindowHandle window_;
  RendererHandle renderer_;
  std::unique_ptr<SDL_PixelFormat, FormatDeleter> textureFormat_;
  RendererTraits traits_;
  TextureHandle texture_;           // the frame as the layout scales it
  bool textureHoldsFrame_ = false;  // whether the texture shows the kept frame in full
  Layout layout_;
  std::optional<TexelWriter> writer_;  // writes texels for the layout
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  std::vector<uint8_t> pixels_;                // the last frame's colour numbers
  std::array<uint8_t, 256 * 3> paletteRgb_{};  // the colours they showed
  TexelPalette texels_{};                      // the same colours as texels
};

}  // namespace host::sdl
