// Drawing the window without a renderer: the changed rows' texels written straight into the
// window system's image of the window, and only their rectangle put on screen.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "host/sdl/frame_presenter.h"
#include "host/sdl/viewport.h"
#include "host/window_options.h"

namespace host::sdl {

// Whether texels can be written into a surface of `format` as they are: 4 bytes a pixel, 8 bits
// a colour channel, no FOURCC.
bool surfaceTakesTexels(Uint32 format);

// Draws kept frames into a window's own surface.
class SurfacePresenter final : public FramePresenter {
 public:
  // Draws into `window`'s surface as `scaling` says; nullptr, with the reason in `reason`,
  // when the window has no surface that takes texels.
  static std::unique_ptr<SurfacePresenter> open(SDL_Window* window, Scaling scaling,
                                                std::string& reason);

  // Draws into `window`'s surface, which open() found fit.
  SurfacePresenter(SDL_Window* window, Scaling scaling) : window_(window), scaling_(scaling) {}

  bool present(const KeptFrame& frame, RowSpan changed, bool paletteChanged) override;
  void redraw(const KeptFrame& frame) override;
  void setNotice(const std::optional<NoticeImage>& notice, const KeptFrame& frame) override;
  bool holdsFrame() const override { return holdsFrame_; }
  std::string name() const override { return "window surface"; }

 private:
  // The window's surface now, or nullptr when it has none that takes texels.
  SDL_Surface* currentSurface();
  // Lays the frame out in `surface`, fills the bars, writes every row and puts the window.
  bool drawWhole(SDL_Surface* surface, const KeptFrame& frame);
  // Writes texel rows `textureRows` of the frame into `surface` at the layout's destination.
  void writeRows(SDL_Surface* surface, const KeptFrame& frame, RowSpan textureRows);
  // Draws the notice over the picture, if there is one; returns where it went (empty if not).
  SDL_Rect drawNoticeInto(SDL_Surface* surface);

  // What the surface was when last drawn whole: another one means it holds nothing of ours.
  struct SurfaceIdentity {
    SDL_Surface* surface = nullptr;
    void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitchBytes = 0;
    Uint32 format = 0;
    friend bool operator==(const SurfaceIdentity&, const SurfaceIdentity&) = default;
  };

  SDL_Window* window_;
  Scaling scaling_;
  SurfaceIdentity drawnInto_;
  Layout layout_;
  std::optional<TexelWriter> writer_;  // writes texels for the layout
  int writerFrameWidth_ = 0;
  int writerFrameHeight_ = 0;
  TexelPalette texels_{};  // the kept frame's colours in the surface's format
  bool holdsFrame_ = false;
  std::optional<NoticeImage> notice_;  // drawn over the picture, never into the kept frame
  SDL_Rect noticeDrawn_{0, 0, 0, 0};   // where the surface shows it now
};

}  // namespace host::sdl
