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
#include "host/sdl/frame_presenter.h"
#include "host/sdl/present_path_trial.h"
#include "host/sdl/sdl_handles.h"
#include "host/sdl/wall_clock.h"
#include "host/sdl/window_fit.h"
#include "host/window_options.h"

namespace host::sdl {

// A resizable window that shows the last frame it was given.
class SdlDisplay {
 public:
  // Opens the window at `savedSize` (0x0: none) where it fits the desktop's usable area with its
  // frame, else at the largest 4:3 size that does, drawn into its own surface; with
  // `tryAccelerated` (see acceleratedRendererAvailable()) the first changed frames time SDL's
  // accelerated renderer against it and the cheaper stays. Where the window system keeps no
  // image of the window (Wayland) the surface is a texture of SDL's renderer; a renderer the
  // user names in SDL_RENDER_DRIVER always draws, and one draws where the window has no surface.
  // A way other than the window's own surface is said on standard error. The frames are timed
  // by `clock`, which outlives the display. Throws std::runtime_error with SDL's reason.
  explicit SdlDisplay(const std::string& title, DisplaySettings settings = {},
                      bool tryAccelerated = false, WindowSize savedSize = {},
                      const WallClock& clock = realWallClock());

  // Fits the window again once the window manager has said how large its frame is, which on X
  // it does only after the window is shown (for a window that opened fullscreen, once it is
  // back); call it after the window's events. Returns whether the window's size changed.
  bool keepFrameOnScreen();

  // Shows `frame`, converting only the rows that changed; a frame like the last shows nothing.
  void show(const Frame& frame);

  // Draws the last frame again, for an exposed or resized window.
  void redraw();

  // Uploads the last frame again, after the renderer lost its textures.
  void reloadTextures();

  // Draws `notice` over the picture until another comes, or none: only in the window, never in
  // the kept frame.
  void showNotice(const std::optional<NoticeImage>& notice);

  // Switches between a window and desktop fullscreen.
  void toggleFullscreen();

  // The SDL id of the window, to tell its events apart.
  Uint32 windowId() const { return SDL_GetWindowID(window_.get()); }

  // What draws the window: "window surface", or the SDL renderer's name ("software", ...).
  std::string rendererName() const { return presenter_->name(); }

  // Whether the choice between the surface and the accelerated renderer is still being timed.
  bool choosing() const { return trial_ && !trial_->decided(); }

  // The last frame's width in pixels, 0 before the first.
  int frameWidth() const { return kept_.width; }
  // The last frame's height in pixels, 0 before the first.
  int frameHeight() const { return kept_.height; }
  // The last frame's colour numbers, row by row.
  const std::vector<uint8_t>& framePixels() const { return kept_.pixels; }
  // The colours the last frame's numbers showed, 256 red, green and blue bytes.
  const std::array<uint8_t, 256 * 3>& framePaletteRgb() const { return kept_.paletteRgb; }

 private:
  // Opens the window at its first size, ready for GL when `forGl`.
  void openWindow(const std::string& title, bool forGl);
  // Puts the window's own area at `rect`; returns whether its size changed.
  bool placeWindow(const ScreenRect& rect);
  // The usable area of the window's display, empty if unknown.
  ScreenRect usableArea() const;
  // The window manager's frame round the window as it says now, all zero if it does not.
  FrameBorders frameBorders() const;
  // Draws with the surface, else with whichever renderer opens; throws when neither does.
  void openSurfaceOrRenderer();
  // Draws with `path` from now on, or with the other when it cannot be had.
  void switchTo(PresentPath path);
  // Says on standard error how the window is drawn, unless that was the last thing said.
  void tellOnce(const std::string& choice);

  const WallClock& clock_;  // times the frames of the trial
  DisplaySettings settings_;
  WindowSize savedSize_;                 // the player's own size, 0x0 for none
  bool fitPending_ = false;              // the first size was chosen before the frame was known
  bool surfaceThroughRenderer_ = false;  // the window system has no image of the window's own
  std::string told_;                     // how the window is drawn, as last said
  WindowHandle window_;
  std::unique_ptr<FramePresenter> presenter_;
  std::optional<PresentPathTrial> trial_;  // while the surface and the renderer are compared
  KeptFrame kept_;
  std::optional<NoticeImage> notice_;  // what is drawn over the picture
};

}  // namespace host::sdl
