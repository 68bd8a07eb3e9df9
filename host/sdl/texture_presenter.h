// Drawing the window with an SDL renderer: the changed rows uploaded into a texture the
// renderer scales to the window, black bars round it.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "host/sdl/frame_presenter.h"
#include "host/sdl/sdl_handles.h"
#include "host/sdl/viewport.h"
#include "host/window_options.h"

namespace host::sdl {

// Draws kept frames with a renderer and one streaming texture.
class TexturePresenter final : public FramePresenter {
 public:
  // Opens a renderer on `window` with SDL_CreateRenderer's `flags` (0 takes the one
  // SDL_RENDER_DRIVER names, else SDL's first that works); nullptr, with the reason in
  // `reason`, when none opens.
  static std::unique_ptr<TexturePresenter> open(SDL_Window* window, Scaling scaling, Uint32 flags,
                                                std::string& reason);

  // Draws with `renderer`, in texels of `textureFormat`.
  TexturePresenter(RendererHandle renderer, Scaling scaling, Uint32 textureFormat);

  bool present(const KeptFrame& frame, RowSpan changed, bool paletteChanged) override;
  void redraw(const KeptFrame& frame) override;
  void reload(const KeptFrame& frame) override;
  void setNotice(const std::optional<NoticeImage>& notice, const KeptFrame& frame) override;
  bool holdsFrame() const override { return textureHoldsFrame_; }
  std::string name() const override;

 private:
  // Frees a pixel format description.
  struct FormatDeleter {
    void operator()(SDL_PixelFormat* format) const { SDL_FreeFormat(format); }
  };

  // Works out the layout for the output's size and makes the texture fit it; false without one.
  bool fitTexture(const KeptFrame& frame);
  // Writes the texture rows that show frame rows `rows`.
  void uploadRows(const KeptFrame& frame, RowSpan rows);
  // Draws the texture and the black bars round it, and the notice over it, and presents them.
  void draw();
  // The notice's texture, made for the notice if it has none yet.
  SDL_Texture* noticeTexture();

  RendererHandle renderer_;
  Scaling scaling_;
  std::unique_ptr<SDL_PixelFormat, FormatDeleter> textureFormat_;
  RendererTraits traits_;
  TextureHandle texture_;           // the frame as the layout scales it
  bool textureHoldsFrame_ = false;  // whether the texture shows the kept frame in full
  Layout layout_;
  std::optional<TexelWriter> writer_;  // writes texels for the layout
  int writerFrameWidth_ = 0;
  int writerFrameHeight_ = 0;
  TexelPalette texels_{};              // the kept frame's colours as texels
  std::optional<NoticeImage> notice_;  // drawn over the picture, never into the kept frame
  TextureHandle noticeTexture_;        // the notice at one texel a dot
};

}  // namespace host::sdl
