// The window's surface as the picture's only copy: changed rows written into it and put alone,
// the notice drawn over them.
#include "host/sdl/surface_presenter.h"

namespace host::sdl {

bool surfaceTakesTexels(Uint32 format) {
  if (SDL_ISPIXELFORMAT_FOURCC(format) || SDL_BYTESPERPIXEL(format) != 4) return false;
  // The texel writer mixes 8-bit channels; 10-bit ones would come out wrong.
  return SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888;
}

std::unique_ptr<SurfacePresenter> SurfacePresenter::open(SDL_Window* window, Scaling scaling,
                                                         std::string& reason) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) {
    reason = std::string("no window surface: ") + SDL_GetError();
    return nullptr;
  }
  if (!surfaceTakesTexels(surface->format->format)) {
    reason =
        std::string("the window surface is ") + SDL_GetPixelFormatName(surface->format->format);
    return nullptr;
  }
  return std::make_unique<SurfacePresenter>(window, scaling);
}

SDL_Surface* SurfacePresenter::currentSurface() {
  // Valid until the window's size changes; SDL makes a new one then.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || !surfaceTakesTexels(surface->format->format)) return nullptr;
  return surface;
}

bool SurfacePresenter::present(const KeptFrame& frame, RowSpan changed, bool paletteChanged) {
  SDL_Surface* surface = currentSurface();
  if (!surface) return false;
  const SurfaceIdentity identity{surface,    surface->pixels, surface->w,
                                 surface->h, surface->pitch,  surface->format->format};
  const bool sameFrameSize = frame.width == writerFrameWidth_ && frame.height == writerFrameHeight_;
  if (!holdsFrame_ || identity != drawnInto_ || !sameFrameSize) return drawWhole(surface, frame);
  if (paletteChanged) {
    texels_ = texelsIn(surface->format, frame.paletteRgb);
    changed = {0, frame.height};
  }
  const RowSpan textureRows = writer_->textureRowsOf(changed);
  if (textureRows.empty()) return true;
  writeRows(surface, frame, textureRows);
  const ViewRect& view = layout_.destination;
  SDL_Rect rect{view.x, view.y + textureRows.first, view.width,
                textureRows.end - textureRows.first};
  // Rows written over the notice take it away: it goes back on, and is put with them.
  if (SDL_HasIntersection(&rect, &noticeDrawn_) == SDL_TRUE) {
    const SDL_Rect notice = drawNoticeInto(surface);
    SDL_UnionRect(&rect, &notice, &rect);
  }
  // A rectangle not put leaves the screen behind the surface: the next frame puts it whole.
  if (SDL_UpdateWindowSurfaceRects(window_, &rect, 1) != 0) holdsFrame_ = false;
  return true;
}

void SurfacePresenter::setNotice(const std::optional<NoticeImage>& notice, const KeptFrame& frame) {
  if (notice == notice_) return;
  notice_ = notice;
  SDL_Surface* surface = currentSurface();
  const SurfaceIdentity identity =
      surface ? SurfaceIdentity{surface,    surface->pixels, surface->w,
                                surface->h, surface->pitch,  surface->format->format}
              : SurfaceIdentity{};
  // A surface that does not hold the picture gets it whole, the notice with it, at the next frame.
  if (!surface || !holdsFrame_ || identity != drawnInto_ || !writer_) return;
  SDL_Rect rect = noticeDrawn_;
  if (rect.w > 0) {
    // The picture's rows under the old notice are written again.
    const int viewY = layout_.destination.y;
    writeRows(surface, frame, {rect.y - viewY, rect.y - viewY + rect.h});
    noticeDrawn_ = {0, 0, 0, 0};
  }
  const SDL_Rect drawn = drawNoticeInto(surface);
  if (rect.w == 0) {
    rect = drawn;
  } else if (drawn.w > 0) {
    SDL_UnionRect(&rect, &drawn, &rect);
  }
  if (rect.w == 0) return;
  // The old notice's rows were written across the picture's width.
  rect.x = layout_.destination.x;
  rect.w = layout_.destination.width;
  if (SDL_UpdateWindowSurfaceRects(window_, &rect, 1) != 0) holdsFrame_ = false;
}

SDL_Rect SurfacePresenter::drawNoticeInto(SDL_Surface* surface) {
  noticeDrawn_ = {0, 0, 0, 0};
  if (!notice_) return noticeDrawn_;
  const NoticePlace place = noticePlaceIn(layout_.destination, *notice_);
  if (place.rect.w == 0) return noticeDrawn_;
  std::array<uint32_t, 3> texels{};
  for (size_t shade = 0; shade < texels.size(); ++shade) {
    const auto& rgb = noticeShadeRgb[shade];
    texels[shade] = SDL_MapRGB(surface->format, rgb[0], rgb[1], rgb[2]);
  }
  const bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) != 0) return noticeDrawn_;
  drawNotice(*notice_, place, texels, static_cast<uint32_t*>(surface->pixels), surface->pitch / 4);
  if (locked) SDL_UnlockSurface(surface);
  noticeDrawn_ = place.rect;
  return noticeDrawn_;
}

void SurfacePresenter::redraw(const KeptFrame& frame) {
  SDL_Surface* surface = currentSurface();
  if (surface) drawWhole(surface, frame);
}

bool SurfacePresenter::drawWhole(SDL_Surface* surface, const KeptFrame& frame) {
  drawnInto_ = {surface,    surface->pixels, surface->w,
                surface->h, surface->pitch,  surface->format->format};
  holdsFrame_ = false;
  // No renderer scales here: every layout without one writes texels the destination's size.
  const Layout layout = layoutFor(scaling_, frame.width, frame.height, surface->w, surface->h, {});
  const bool writerFits = writer_ && layout == layout_ && frame.width == writerFrameWidth_ &&
                          frame.height == writerFrameHeight_;
  layout_ = layout;
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  const ViewRect& view = layout.destination;
  if (frame.width == 0 || view.width == 0 || layout.textureWidth != view.width ||
      layout.textureHeight != view.height) {
    SDL_FillRect(surface, nullptr, black);
    writer_.reset();
    noticeDrawn_ = {0, 0, 0, 0};
    SDL_UpdateWindowSurface(window_);
    return true;
  }
  if (!writerFits) {
    writer_.emplace(frame.width, frame.height, texelScaleOf(layout));
    writerFrameWidth_ = frame.width;
    writerFrameHeight_ = frame.height;
  }
  for (const SDL_Rect& bar : barsRound(view, surface->w, surface->h)) {
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
  }
  texels_ = texelsIn(surface->format, frame.paletteRgb);
  writeRows(surface, frame, {0, layout.textureHeight});
  drawNoticeInto(surface);
  holdsFrame_ = SDL_UpdateWindowSurface(window_) == 0;
  return true;
}

void SurfacePresenter::writeRows(SDL_Surface* surface, const KeptFrame& frame,
                                 RowSpan textureRows) {
  const bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) != 0) return;
  const ViewRect& view = layout_.destination;
  auto* firstRow = static_cast<uint8_t*>(surface->pixels) +
                   static_cast<ptrdiff_t>(view.y + textureRows.first) * surface->pitch +
                   static_cast<ptrdiff_t>(view.x) * 4;
  writer_->write(frame.pixels, texels_, textureRows, reinterpret_cast<uint32_t*>(firstRow),
                 surface->pitch / 4);
  if (locked) SDL_UnlockSurface(surface);
}

}  // namespace host::sdl
