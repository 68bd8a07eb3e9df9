// Window, renderer and textures of the SDL host: nearest whole-factor upscale, then one smooth
// scale.
#include "host/sdl/sdl_display.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace host::sdl {
namespace {

constexpr int defaultWindowWidth = 960;
constexpr int defaultWindowHeight = 720;
constexpr int maxFrameSide = 4096;

// Throws the reason SDL gave for failing at `what`.
[[noreturn]] void throwSdlError(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

SdlDisplay::SdlDisplay(const std::string& title) {
  window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 defaultWindowWidth, defaultWindowHeight,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) throwSdlError("cannot open a window");
  SDL_SetWindowMinimumSize(window_.get(), 320, 240);
  renderer_.reset(
      SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) throwSdlError("cannot draw into the window");
  redraw();
}

bool SdlDisplay::ensureFrameTexture(int width, int height) {
  if (frameTexture_ && width == frameWidth_ && height == frameHeight_) return true;
  frameTexture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, width, height));
  if (!frameTexture_) return false;
  SDL_SetTextureScaleMode(frameTexture_.get(), SDL_ScaleModeNearest);
  frameWidth_ = width;
  frameHeight_ = height;
  scaledTexture_.reset();
  return true;
}

bool SdlDisplay::ensureScaledTexture(int width, int height) {
  if (!targetsWork_) return false;
  if (scaledTexture_ && width == scaledWidth_ && height == scaledHeight_) return true;
  scaledTexture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, width, height));
  if (!scaledTexture_) {
    // Without render targets the frame is scaled straight to the window, nearest.
    targetsWork_ = false;
    return false;
  }
  SDL_SetTextureScaleMode(scaledTexture_.get(), SDL_ScaleModeLinear);
  scaledWidth_ = width;
  scaledHeight_ = height;
  return true;
}

void SdlDisplay::uploadFramePixels() {
  if (!ensureFrameTexture(frameWidth_, frameHeight_)) return;
  SDL_UpdateTexture(frameTexture_.get(), nullptr, framePixels_.data(),
                    frameWidth_ * static_cast<int>(sizeof(uint32_t)));
}

void SdlDisplay::show(const Frame& frame) {
  const size_t pixelCount = static_cast<size_t>(std::max(frame.width, 0)) *
                            static_cast<size_t>(std::max(frame.height, 0));
  // Nothing the machine draws is larger; a frame that is says nothing sensible to show.
  if (frame.width > maxFrameSide || frame.height > maxFrameSide) return;
  if (pixelCount == 0 || frame.pixels.size() < pixelCount) return;
  // Colours the palette leaves out show black.
  uint32_t argbOfColour[256];
  for (size_t colour = 0; colour < 256; ++colour) {
    if ((colour + 1) * 3 > frame.paletteRgb.size()) {
      argbOfColour[colour] = 0xFF000000u;
      continue;
    }
    const uint8_t* rgb = &frame.paletteRgb[colour * 3];
    argbOfColour[colour] = 0xFF000000u | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
  }
  framePixels_.resize(pixelCount);
  for (size_t at = 0; at < pixelCount; ++at) framePixels_[at] = argbOfColour[frame.pixels[at]];
  if (frame.width != frameWidth_ || frame.height != frameHeight_) frameTexture_.reset();
  frameWidth_ = frame.width;
  frameHeight_ = frame.height;
  uploadFramePixels();
  redraw();
}

void SdlDisplay::reloadTextures() {
  frameTexture_.reset();
  scaledTexture_.reset();
  if (!framePixels_.empty()) uploadFramePixels();
  redraw();
}

void SdlDisplay::redraw() {
  SDL_Renderer* renderer = renderer_.get();
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  const ViewRect view = letterboxFourByThree(outputWidth, outputHeight);
  if (frameTexture_ && view.width > 0) {
    const SDL_Rect destination{view.x, view.y, view.width, view.height};
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const UpscaleFactors factors = integerUpscale(frameWidth_, frameHeight_, view,
                                                  info.max_texture_width, info.max_texture_height);
    if (ensureScaledTexture(frameWidth_ * factors.x, frameHeight_ * factors.y) &&
        SDL_SetRenderTarget(renderer, scaledTexture_.get()) == 0) {
      SDL_RenderCopy(renderer, frameTexture_.get(), nullptr, nullptr);
      SDL_SetRenderTarget(renderer, nullptr);
      SDL_RenderCopy(renderer, scaledTexture_.get(), nullptr, &destination);
    } else {
      SDL_RenderCopy(renderer, frameTexture_.get(), nullptr, &destination);
    }
  }
  SDL_RenderPresent(renderer);
}

void SdlDisplay::toggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

}  // namespace host::sdl
