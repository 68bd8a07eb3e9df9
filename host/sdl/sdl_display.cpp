// Window, renderer and texture of the SDL host: the changed rows looked up and scaled in one
// pass into a streaming texture, which the renderer copies to the window.
#include "host/sdl/sdl_display.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "host/sdl/renderer_choice.h"
#include "host/sdl/window_icon.h"

namespace host::sdl {
namespace {

constexpr int maxFrameSide = 4096;
constexpr int minWindowWidth = 320;
constexpr int minWindowHeight = 240;

// Throws the reason SDL gave for failing at `what`.
[[noreturn]] void throwSdlError(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

// The 32-bit texel format to write: the window's own where the renderer takes it, so the
// software renderer copies rows without converting them.
Uint32 texelFormatFor(SDL_Renderer* renderer, SDL_Window* window) {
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

SdlDisplay::SdlDisplay(const std::string& title, DisplaySettings settings, bool accelerated)
    : settings_(settings) {
  openWindow(title);
  openRenderer(accelerated);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_.get(), &info);
  traits_ = {.maxTextureWidth = info.max_texture_width,
             .maxTextureHeight = info.max_texture_height,
             .accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0};
  textureFormat_.reset(SDL_AllocFormat(texelFormatFor(renderer_.get(), window_.get())));
  if (!textureFormat_) throwSdlError("cannot describe the texture format");
  texels_.fill(SDL_MapRGBA(textureFormat_.get(), 0, 0, 0, 255));
  draw();
}

void SdlDisplay::openWindow(const std::string& title) {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
  WindowSize size = defaultWindowSize(usable.w, usable.h, 0, 0);
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 size.width, size.height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) throwSdlError("cannot open a window");
  setWindowIcon(window_.get());
  SDL_SetWindowMinimumSize(window_.get(), minWindowWidth, minWindowHeight);
  // The frame round the window is known once it exists, if the window system says at all.
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0) {
    const WindowSize fitted = defaultWindowSize(usable.w, usable.h, left + right, top + bottom);
    if (fitted != size) {
      size = fitted;
      SDL_SetWindowSize(window_.get(), size.width, size.height);
      SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
}

void SdlDisplay::openRenderer(bool accelerated) {
  keepSoftwareRenderingOffGl();
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked && *asked) {
    // The user named a renderer: take it as it is.
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  } else if (accelerated) {
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
  }
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) throwSdlError("cannot draw into the window");
}

std::string SdlDisplay::rendererName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) != 0) return {};
  return info.name;
}

bool SdlDisplay::fitTexture() {
  if (frameWidth_ == 0) return false;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
  const Layout layout =
      layoutFor(settings_.scaling, frameWidth_, frameHeight_, outputWidth, outputHeight, traits_);
  const bool sameTexels = writer_ && layout.factors == layout_.factors &&
                          layout.textureWidth == layout_.textureWidth &&
                          layout.textureHeight == layout_.textureHeight;
  const bool sameTexture = texture_ && layout.textureWidth == layout_.textureWidth &&
                           layout.textureHeight == layout_.textureHeight;
  layout_ = layout;
  if (layout.textureWidth == 0) return false;
  if (!sameTexels) {
    writer_.emplace(frameWidth_, frameHeight_, layout);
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
  SDL_SetTextureScaleMode(texture_.get(),
                          layout.rendererSmooths ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return true;
}

void SdlDisplay::uploadRows(RowSpan rows) {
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
  writer_->write(pixels_, texels_, textureRows, static_cast<uint32_t*>(texels),
                 pitchBytes / static_cast<int>(sizeof(uint32_t)));
  SDL_UnlockTexture(texture_.get());
  if (rows.first == 0 && rows.end == frameHeight_) textureHoldsFrame_ = true;
}

void SdlDisplay::show(const Frame& frame) {
  const size_t pixelCount = static_cast<size_t>(std::max(frame.width, 0)) *
                            static_cast<size_t>(std::max(frame.height, 0));
  // Nothing the machine draws is larger; a frame that is says nothing sensible to show.
  if (frame.width > maxFrameSide || frame.height > maxFrameSide) return;
  if (pixelCount == 0 || frame.pixels.size() < pixelCount) return;
  // Colours the palette leaves out show black.
  std::array<uint8_t, 256 * 3> palette{};
  std::copy_n(frame.paletteRgb.begin(), std::min(frame.paletteRgb.size(), palette.size()),
              palette.begin());
  const bool sameSize = frame.width == frameWidth_ && frame.height == frameHeight_;
  const bool samePalette = palette == paletteRgb_;
  RowSpan rows{0, frame.height};
  if (sameSize && samePalette && textureHoldsFrame_) {
    rows = changedRows(pixels_, frame.pixels, frame.width, frame.height);
    if (rows.empty()) return;
  }
  pixels_.resize(pixelCount);
  const size_t rowsAt = static_cast<size_t>(rows.first) * static_cast<size_t>(frame.width);
  std::memcpy(pixels_.data() + rowsAt, frame.pixels.data() + rowsAt,
              static_cast<size_t>(rows.end - rows.first) * static_cast<size_t>(frame.width));
  if (!samePalette) {
    paletteRgb_ = palette;
    for (size_t colour = 0; colour < texels_.size(); ++colour) {
      const uint8_t* rgb = &palette[colour * 3];
      texels_[colour] = SDL_MapRGBA(textureFormat_.get(), rgb[0], rgb[1], rgb[2], 255);
    }
  }
  if (!sameSize) writer_.reset();
  frameWidth_ = frame.width;
  frameHeight_ = frame.height;
  if (!fitTexture()) return;
  uploadRows(textureHoldsFrame_ ? rows : RowSpan{0, frameHeight_});
  draw();
}

void SdlDisplay::redraw() {
  if (fitTexture() && !textureHoldsFrame_) uploadRows({0, frameHeight_});
  draw();
}

void SdlDisplay::reloadTextures() {
  texture_.reset();
  redraw();
}

void SdlDisplay::draw() {
  SDL_Renderer* renderer = renderer_.get();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  const ViewRect& view = layout_.destination;
  if (!texture_ || !textureHoldsFrame_ || view.width == 0) {
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    return;
  }
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  // Only the bars are filled: clearing the whole window first would touch every pixel twice.
  const SDL_Rect bars[] = {
      {0, 0, outputWidth, view.y},
      {0, view.y + view.height, outputWidth, outputHeight - view.y - view.height},
      {0, view.y, view.x, view.height},
      {view.x + view.width, view.y, outputWidth - view.x - view.width, view.height},
  };
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
  }
  const SDL_Rect destination{view.x, view.y, view.width, view.height};
  SDL_RenderCopy(renderer, texture_.get(), nullptr, &destination);
  SDL_RenderPresent(renderer);
}

void SdlDisplay::toggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

}  // namespace host::sdl
