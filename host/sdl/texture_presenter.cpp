// A renderer and one streaming texture: the changed rows looked up and scaled in one pass into
// the texture, which the renderer draws into the window, and the notice's texture over it.
#include "host/sdl/texture_presenter.h"

#include <vector>

namespace host::sdl {
namespace {

// The 32-bit texel format to write: the window's own where the renderer takes it, so the
// software renderer copies rows without converting them.
Uint32 texelFormatFor(SDL_Renderer* renderer, SDL_Window* window) {
  // Zero-filled, so a failed query leaves nothing for the search to use. A window format that is
  // not four plain bytes a pixel, or that the renderer does not list, falls back to ARGB8888,
  // because uploadRows() writes each texel as one uint32_t.
  SDL_RendererInfo info{};
  const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
  if (SDL_GetRendererInfo(renderer, &info) == 0 && SDL_BYTESPERPIXEL(windowFormat) == 4 &&
      !SDL_ISPIXELFORMAT_FOURCC(windowFormat)) {
    for (Uint32 at = 0; at < info.num_texture_formats; ++at) {
      if (info.texture_formats[at] == windowFormat) return windowFormat;
    }
  }
  return SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

std::unique_ptr<TexturePresenter> TexturePresenter::open(SDL_Window* window, Scaling scaling,
                                                         Uint32 flags, std::string& reason) {
  RendererHandle renderer(SDL_CreateRenderer(window, -1, flags));
  if (!renderer) {
    reason = std::string("no renderer: ") + SDL_GetError();
    return nullptr;
  }
  const Uint32 format = texelFormatFor(renderer.get(), window);
  auto presenter = std::make_unique<TexturePresenter>(std::move(renderer), scaling, format);
  // The constructor cannot report a failed SDL_AllocFormat, so it is checked here: fitTexture()
  // and present() use textureFormat_ without testing it.
  if (!presenter->textureFormat_) {
    reason = std::string("cannot describe the texture format: ") + SDL_GetError();
    return nullptr;
  }
  return presenter;
}

TexturePresenter::TexturePresenter(RendererHandle renderer, Scaling scaling, Uint32 textureFormat)
    : renderer_(std::move(renderer)),
      scaling_(scaling),
      textureFormat_(SDL_AllocFormat(textureFormat)) {
  // If the query fails the zeroes stand, which the layout takes as no size limit and no
  // acceleration.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_.get(), &info);
  traits_ = {.maxTextureWidth = info.max_texture_width,
             .maxTextureHeight = info.max_texture_height,
             .accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0};
}

std::string TexturePresenter::name() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) != 0) return {};
  return info.name;
}

// Runs before every upload, because the window may have changed size since the last one. It clears
// textureHoldsFrame_ whenever the writer or the texture is replaced, which tells the callers that
// the whole frame must be written again.
bool TexturePresenter::fitTexture(const KeptFrame& frame) {
  if (frame.width == 0) return false;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
  const Layout layout =
      layoutFor(scaling_, frame.width, frame.height, outputWidth, outputHeight, traits_);
  // The writer depends on the factors as well as the sizes: a texture of unchanged size still
  // needs new texels when the factors or the frame's size differ.
  const bool sameTexels = writer_ && layout.factors == layout_.factors &&
                          layout.textureWidth == layout_.textureWidth &&
                          layout.textureHeight == layout_.textureHeight &&
                          frame.width == writerFrameWidth_ && frame.height == writerFrameHeight_;
  const bool sameTexture = texture_ && layout.textureWidth == layout_.textureWidth &&
                           layout.textureHeight == layout_.textureHeight;
  // Stored only after both comparisons, which need the previous layout, and before the early
  // return, so that draw() sees an empty destination when nothing fits.
  layout_ = layout;
  if (layout.textureWidth == 0) return false;
  if (!sameTexels) {
    writer_.emplace(frame.width, frame.height, texelScaleOf(layout));
    writerFrameWidth_ = frame.width;
    writerFrameHeight_ = frame.height;
    textureHoldsFrame_ = false;
  }
  if (!sameTexture) {
    texture_.reset(SDL_CreateTexture(renderer_.get(), textureFormat_->format,
                                     SDL_TEXTUREACCESS_STREAMING, layout.textureWidth,
                                     layout.textureHeight));
    textureHoldsFrame_ = false;
    if (!texture_) return false;
    // Every texel is opaque: copying, not blending, is also the software renderer's fast path.
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
  }
  // Set on every call, since the filter can change while the texture stays. With the smooth
  // scaling on an accelerated renderer, a 640x480 frame keeps its 640x480 texture, unfiltered in a
  // 640x480 window and linear in an 800x600 one.
  SDL_SetTextureScaleMode(texture_.get(),
                          layout.rendererSmooths ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return true;
}

void TexturePresenter::uploadRows(const KeptFrame& frame, RowSpan rows) {
  // One frame row may cover several texture rows or blend into its neighbours' rows, so the writer
  // decides which texture rows the span touches.
  const RowSpan textureRows = writer_->textureRowsOf(rows);
  if (textureRows.empty()) return;
  const SDL_Rect rect{0, textureRows.first, layout_.textureWidth,
                      textureRows.end - textureRows.first};
  void* texels = nullptr;
  int pitchBytes = 0;
  if (SDL_LockTexture(texture_.get(), &rect, &texels, &pitchBytes) != 0) {
    // The texture no longer shows the kept frame: the next chance writes it whole.
    textureHoldsFrame_ = false;
    return;
  }
  // SDL gives the pitch in bytes and the writer counts in texels: a pitch of 2560 bytes is 640
  // texels. Locked memory is write-only and need not hold the old texels, so the whole locked
  // rectangle has to be written.
  writer_->write(frame.pixels, texels_, textureRows, static_cast<uint32_t*>(texels),
                 pitchBytes / static_cast<int>(sizeof(uint32_t)));
  SDL_UnlockTexture(texture_.get());
  // Only a full upload can set the flag. A partial one leaves it alone, as it is sent only when
  // the rest of the texture is already current.
  if (rows.first == 0 && rows.end == frame.height) textureHoldsFrame_ = true;
}

bool TexturePresenter::present(const KeptFrame& frame, RowSpan changed, bool paletteChanged) {
  // A new palette alters rows whose pixels did not change, so the colours are looked up afresh and
  // the span grows to the whole frame.
  if (paletteChanged || !textureHoldsFrame_) {
    texels_ = texelsIn(textureFormat_.get(), frame.paletteRgb);
    changed = {0, frame.height};
  }
  if (!fitTexture(frame)) {
    draw();
    return true;
  }
  // The flag is read again because fitTexture() may have just cleared it; the changed rows alone
  // would then leave the rest of a new texture unwritten.
  uploadRows(frame, textureHoldsFrame_ ? changed : RowSpan{0, frame.height});
  draw();
  return true;
}

void TexturePresenter::redraw(const KeptFrame& frame) {
  // fitTexture() must come first, since it may clear the flag tested after it. A texture that
  // still holds the frame is drawn again without an upload.
  if (fitTexture(frame) && !textureHoldsFrame_) {
    texels_ = texelsIn(textureFormat_.get(), frame.paletteRgb);
    uploadRows(frame, {0, frame.height});
  }
  draw();
}

void TexturePresenter::reload(const KeptFrame& frame) {
  // With texture_ empty, fitTexture() makes a new one and clears the flag, so redraw() uploads the
  // whole frame. The notice's texture is made again when draw() next asks for it.
  texture_.reset();
  noticeTexture_.reset();
  redraw(frame);
}

void TexturePresenter::setNotice(const std::optional<NoticeImage>& notice, const KeptFrame& frame) {
  if (notice == notice_) return;
  notice_ = notice;
  // Dropped even when a new notice follows, because noticeTexture() returns a texture it already
  // has without comparing it with notice_.
  noticeTexture_.reset();
  redraw(frame);
}

SDL_Texture* TexturePresenter::noticeTexture() {
  if (noticeTexture_ || !notice_ || notice_->width == 0) return noticeTexture_.get();
  noticeTexture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, notice_->width,
                                         notice_->height));
  if (!noticeTexture_) return nullptr;
  std::array<uint32_t, 3> texels{};
  for (size_t shade = 0; shade < texels.size(); ++shade) {
    const auto& rgb = noticeShadeRgb[shade];
    // Opaque ARGB8888, matching the format the texture is created with: shades 0x12, 0x34, 0x56
    // give 0xff123456.
    texels[shade] = 0xff000000u | (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
  }
  std::vector<uint32_t> pixels(notice_->shades.size());
  drawNotice(*notice_, {{0, 0, notice_->width, notice_->height}, 1}, texels, pixels.data(),
             notice_->width);
  SDL_UpdateTexture(noticeTexture_.get(), nullptr, pixels.data(),
                    notice_->width * static_cast<int>(sizeof(uint32_t)));
  SDL_SetTextureBlendMode(noticeTexture_.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(noticeTexture_.get(), SDL_ScaleModeNearest);
  return noticeTexture_.get();
}

void TexturePresenter::draw() {
  SDL_Renderer* renderer = renderer_.get();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  const ViewRect& view = layout_.destination;
  // Without a complete picture or a place for it, the window is cleared to black rather than
  // showing stale texels.
  if (!texture_ || !textureHoldsFrame_ || view.width == 0) {
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return;
  }
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  // Only the bars are filled: clearing the whole window first would touch every pixel twice.
  for (const SDL_Rect& bar : barsRound(view, outputWidth, outputHeight)) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
  }
  const SDL_Rect destination{view.x, view.y, view.width, view.height};
  SDL_RenderCopy(renderer, texture_.get(), nullptr, &destination);
  if (SDL_Texture* notice = noticeTexture()) {
    const NoticePlace place = noticePlaceIn(view, *notice_);
    // A notice cut to the picture shows only its part that fits.
    const SDL_Rect source{0, 0, (place.rect.w + place.scale - 1) / place.scale,
                          (place.rect.h + place.scale - 1) / place.scale};
    // Sized from the rounded-up source, so each dot stays exactly place.scale pixels: 100 pixels
    // at scale 3 take 34 dots and a target 102 wide.
    const SDL_Rect target{place.rect.x, place.rect.y, source.w * place.scale,
                          source.h * place.scale};
    if (place.rect.w > 0) SDL_RenderCopy(renderer, notice, &source, &target);
  }
  SDL_RenderPresent(renderer);
}

}  // namespace host::sdl
