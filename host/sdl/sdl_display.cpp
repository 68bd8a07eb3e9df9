// The SDL host's window: the kept frame, its changed rows, and which way it is drawn.
#include "host/sdl/sdl_display.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "host/sdl/renderer_choice.h"
#include "host/sdl/surface_presenter.h"
#include "host/sdl/texture_presenter.h"
#include "host/sdl/window_icon.h"

namespace host::sdl {
namespace {

constexpr int maxFrameSide = 4096;

// Throws the reason SDL gave for failing at `what`.
[[noreturn]] void throwSdlError(const std::string& what) {
  throw std::runtime_error(what + ": " + SDL_GetError());
}

// Whether SDL_RENDER_DRIVER names a renderer.
bool rendererNamed() {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return asked && *asked;
}

// Whether SDL's first accelerated renderer draws with GL, whose window must be made for it
// (else SDL makes the window again when the renderer opens).
bool firstAcceleratedRendererUsesGl() {
  for (int at = 0; at < SDL_GetNumRenderDrivers(); ++at) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(at, &info) != 0) continue;
    if ((info.flags & SDL_RENDERER_ACCELERATED) == 0) continue;
    return std::strncmp(info.name, "opengl", 6) == 0;
  }
  return false;
}

// Whether SDL's video driver gives a window no framebuffer of its own, so that its surface can only
// be a texture one of SDL's renderers draws (SDL 2's Wayland driver draws with GL or Vulkan alone).
bool surfaceOnlyThroughRenderer() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "wayland") == 0;
}

// The name of the renderer SDL keeps for `window`, or "a renderer" when it keeps none.
std::string windowRendererName(SDL_Window* window) {
  SDL_RendererInfo info{};
  SDL_Renderer* renderer = SDL_GetRenderer(window);
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return "a renderer";
  return std::string("SDL's ") + info.name + " renderer";
}

}  // namespace

SdlDisplay::SdlDisplay(const std::string& title, DisplaySettings settings, bool tryAccelerated,
                       WindowSize savedSize, const WallClock& clock)
    : clock_(clock), settings_(settings), savedSize_(savedSize) {
  // SDL's own X11 image stays the window surface, put a rectangle at a time, not a GL texture;
  // a window system with no image of its own gets the surface through SDL's renderer instead.
  // SDL decides this at the first surface it makes, so it is asked for before the window.
  surfaceThroughRenderer_ = surfaceOnlyThroughRenderer();
  if (surfaceThroughRenderer_) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
  } else {
    keepSoftwareRenderingOffGl();
  }
  const bool named = rendererNamed();
  // Such a surface holds the window's renderer: no second one can open beside it to be timed.
  const bool trial = tryAccelerated && !named && !surfaceThroughRenderer_;
  openWindow(title, trial && firstAcceleratedRendererUsesGl());
  if (named) {
    std::string reason;
    presenter_ = TexturePresenter::open(window_.get(), settings_.scaling, 0, reason);
    if (!presenter_) throw std::runtime_error("cannot draw into the window: " + reason);
  } else {
    openSurfaceOrRenderer();
  }
  if (trial && presenter_->name() == "window surface") trial_.emplace(PresentPath::surface);
  presenter_->redraw(kept_);
}

void SdlDisplay::openWindow(const std::string& title, bool forGl) {
  // Opened hidden, the window can be fitted to a frame the window system knows before it is
  // mapped (Windows); a window manager on X tells of its frame only once it frames the window.
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
  const ScreenRect rect =
      windowRectFor({usable.x, usable.y, usable.w, usable.h}, FrameBorders{}, savedSize_);
  const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (forGl ? SDL_WINDOW_OPENGL : 0);
  window_.reset(SDL_CreateWindow(title.c_str(), rect.x, rect.y, rect.width, rect.height, flags));
  // Without GL the window still takes its surface, and the trial finds no renderer.
  if (!window_ && forGl) {
    window_.reset(SDL_CreateWindow(title.c_str(), rect.x, rect.y, rect.width, rect.height,
                                   flags & ~SDL_WINDOW_OPENGL));
  }
  if (!window_) throwSdlError("cannot open a window");
  setWindowIcon(window_.get());
  SDL_SetWindowMinimumSize(window_.get(), leastWindowSize.width, leastWindowSize.height);
  const FrameBorders borders = frameBorders();
  if (borders.known()) placeWindow(windowRectFor(usableArea(), borders, savedSize_));
  fitPending_ = !borders.known();
  SDL_ShowWindow(window_.get());
}

ScreenRect SdlDisplay::usableArea() const {
  SDL_Rect usable{0, 0, 0, 0};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return {};
  return {usable.x, usable.y, usable.w, usable.h};
}

FrameBorders SdlDisplay::frameBorders() const {
  FrameBorders borders;
  if (SDL_GetWindowBordersSize(window_.get(), &borders.top, &borders.left, &borders.bottom,
                               &borders.right) != 0) {
    return {};
  }
  return borders;
}

bool SdlDisplay::placeWindow(const ScreenRect& rect) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  // SDL places the window's own area; the window system puts the frame round it.
  SDL_SetWindowSize(window_.get(), rect.width, rect.height);
  SDL_SetWindowPosition(window_.get(), rect.x, rect.y);
  return width != rect.width || height != rect.height;
}

bool SdlDisplay::keepFrameOnScreen() {
  if (!fitPending_) return false;
  // In fullscreen there is no frame; the fit waits for the window to come back.
  if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0) return false;
  const FrameBorders borders = frameBorders();
  if (!borders.known()) return false;
  fitPending_ = false;
  return placeWindow(windowRectFor(usableArea(), borders, savedSize_));
}

void SdlDisplay::openSurfaceOrRenderer() {
  presenter_.reset();
  std::string surfaceReason;
  presenter_ = SurfacePresenter::open(window_.get(), settings_.scaling, surfaceReason);
  if (presenter_) {
    if (surfaceThroughRenderer_)
      tellOnce("drawing into the window surface through " + windowRendererName(window_.get()));
    return;
  }
  std::string rendererReason;
  presenter_ = TexturePresenter::open(window_.get(), settings_.scaling, 0, rendererReason);
  if (!presenter_) {
    throw std::runtime_error("cannot draw into the window: " + surfaceReason + "; " +
                             rendererReason);
  }
  tellOnce(surfaceReason + "; drawing with SDL's " + presenter_->name() + " renderer");
}

void SdlDisplay::tellOnce(const std::string& choice) {
  if (choice == told_) return;
  told_ = choice;
  std::cerr << "kopflos: " << choice << "\n";
}

void SdlDisplay::switchTo(PresentPath path) {
  // The surface and a renderer do not share a window: the one goes before the other comes.
  presenter_.reset();
  if (path == PresentPath::renderer) {
    std::string reason;
    presenter_ =
        TexturePresenter::open(window_.get(), settings_.scaling, SDL_RENDERER_ACCELERATED, reason);
  }
  if (!presenter_) {
    if (trial_) trial_->keep(PresentPath::surface);
    openSurfaceOrRenderer();
  }
  presenter_->setNotice(notice_, kept_);
  presenter_->redraw(kept_);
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
  const bool sameSize = frame.width == kept_.width && frame.height == kept_.height;
  const bool samePalette = palette == kept_.paletteRgb;
  RowSpan rows{0, frame.height};
  if (sameSize && samePalette && presenter_->holdsFrame()) {
    rows = changedRows(kept_.pixels, frame.pixels, frame.width, frame.height);
    if (rows.empty()) return;
  }
  kept_.pixels.resize(pixelCount);
  const size_t rowsAt = static_cast<size_t>(rows.first) * static_cast<size_t>(frame.width);
  std::memcpy(kept_.pixels.data() + rowsAt, frame.pixels.data() + rowsAt,
              static_cast<size_t>(rows.end - rows.first) * static_cast<size_t>(frame.width));
  kept_.paletteRgb = palette;
  kept_.width = frame.width;
  kept_.height = frame.height;
  const double startSeconds = clock_.seconds();
  if (!presenter_->present(kept_, rows, !samePalette)) {
    // The window lost its surface: whatever else draws takes over.
    if (trial_) trial_->keep(PresentPath::renderer);
    switchTo(PresentPath::renderer);
    return;
  }
  if (!choosing()) return;
  const PresentPath before = trial_->current();
  trial_->record(clock_.seconds() - startSeconds);
  if (trial_->current() != before) switchTo(trial_->current());
}

void SdlDisplay::redraw() {
  presenter_->redraw(kept_);
}

void SdlDisplay::reloadTextures() {
  presenter_->reload(kept_);
}

void SdlDisplay::showNotice(const std::optional<NoticeImage>& notice) {
  notice_ = notice;
  presenter_->setNotice(notice_, kept_);
}

void SdlDisplay::toggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  // A first fit still waiting for the frame (a window that opened fullscreen) is done once the
  // window is back; otherwise the window manager puts the window back where it was.
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

}  // namespace host::sdl
