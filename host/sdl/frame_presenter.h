// The frame the window keeps, and what draws it there: the window's own surface or a texture an
// SDL renderer draws.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/frame_texels.h"
#include "host/sdl/picture_notice.h"
#include "host/sdl/viewport.h"

namespace host::sdl {

// The last frame the window was given.
struct KeptFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;                // colour numbers, row by row
  std::array<uint8_t, 256 * 3> paletteRgb{};  // the colours they show, red, green and blue bytes
};

// Draws kept frames into one window.
class FramePresenter {
 public:
  virtual ~FramePresenter() = default;

  // Draws rows `changed` of `frame` and puts them on screen, every row and the bars when it
  // does not hold the frame yet; `paletteChanged` says the colours are new. False when it can
  // no longer draw into the window at all.
  virtual bool present(const KeptFrame& frame, RowSpan changed, bool paletteChanged) = 0;

  // Draws `frame` again whole with its bars, for an exposed, resized or fullscreen window.
  virtual void redraw(const KeptFrame& frame) = 0;

  // Draws `frame` again after the renderer lost its textures.
  virtual void reload(const KeptFrame& frame) { redraw(frame); }

  // Shows `notice` over the picture of `frame` from now on, or none; what was under the last one
  // is drawn again.
  virtual void setNotice(const std::optional<NoticeImage>& notice, const KeptFrame& frame) = 0;

  // Whether it shows the kept frame in full, so that the changed rows are enough.
  virtual bool holdsFrame() const = 0;

  // What draws: "window surface", or the SDL renderer's name ("software", "opengl", ...).
  virtual std::string name() const = 0;
};

// The texel each colour of `paletteRgb` shows in `format`, opaque.
TexelPalette texelsIn(const SDL_PixelFormat* format,
                      const std::array<uint8_t, 256 * 3>& paletteRgb);

// How `layout` has its texture's texels written.
TexelScale texelScaleOf(const Layout& layout);

// The rectangles round `view` in an output of `outputWidth` x `outputHeight`, some empty.
std::array<SDL_Rect, 4> barsRound(const ViewRect& view, int outputWidth, int outputHeight);

}  // namespace host::sdl
