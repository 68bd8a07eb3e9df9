// The window host's comforts for the player: host keys, screenshots, volume, pause, fast forward,
// the player's settings, the title and the notice over the picture, the pointer, and the timers
// they run on.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "codepage/cp437.h"
#include "host/sdl/screenshot.h"
#include "host/sdl/sdl_host.h"
#include "shot/shot_png.h"

namespace host {
namespace {

// `text` with each `home` in it written as ~.
std::string withHomeAsTilde(std::string_view text, std::string_view home) {
  std::string shortened;
  size_t from = 0;
  for (size_t at = text.find(home); at != std::string_view::npos; at = text.find(home, from)) {
    shortened.append(text.substr(from, at - from)).append("~");
    from = at + home.size();
  }
  return shortened.append(text.substr(from));
}

}  // namespace

void SdlHost::applyPlayerSettings() {
  SDL_Window* window = SDL_GetWindowFromID(display_->windowId());
  player_.volumePercent = std::clamp(player_.volumePercent, 0, 100);
  SDL_GetWindowSize(window, &windowWidth_, &windowHeight_);
  if (player_.fullscreen) display_->toggleFullscreen();
  applyVolume();
  updatePointer();
}

void SdlHost::runCommand(sdl::HostCommand command) {
  switch (command) {
    case sdl::HostCommand::fullscreen:
      display_->toggleFullscreen();
      player_.fullscreen = (SDL_GetWindowFlags(SDL_GetWindowFromID(display_->windowId())) &
                            SDL_WINDOW_FULLSCREEN) != 0;
      reportSettings();
      updatePointer();
      return;
    case sdl::HostCommand::screenshot:
      saveScreenshot();
      return;
    case sdl::HostCommand::mute:
      player_.muted = !player_.muted;
      applyVolume();
      noticeVolume();
      reportSettings();
      return;
    case sdl::HostCommand::volumeDown:
      stepVolume(-1);
      return;
    case sdl::HostCommand::volumeUp:
      stepVolume(1);
      return;
    case sdl::HostCommand::pause:
      pace(PaceEvent::pauseKey);
      return;
    case sdl::HostCommand::fastForward:
      pace(PaceEvent::fastForwardOn);
      return;
    case sdl::HostCommand::none:
      return;
  }
}

void SdlHost::saveScreenshot() {
  ShotFrame shot;
  if (display_->frameWidth() > 0) {
    shot.copyFrom(Frame{.width = display_->frameWidth(),
                        .height = display_->frameHeight(),
                        .mode = shownMode_,
                        .pixels = display_->framePixels(),
                        .paletteRgb = display_->framePaletteRgb(),
                        .colourCount = shownColourCount_});
  }
  const std::time_t nowSeconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&nowSeconds, &local);
  const sdl::ScreenshotFolder folder = sdl::screenshotFolder();
  for (const std::string& warning : folder.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
  if (!folder.path) return;
  const std::string line = sdl::saveScreenshot(shot, *folder.path, local);
  std::fprintf(stderr, "%s\n", line.c_str());
  // The notice names the place short, as the player knows it: home as ~.
  std::string where = line.starts_with("kopflos: ") ? line.substr(9) : line;
  const std::string saved = "screenshot saved as '";
  if (where.starts_with(saved) && where.ends_with("'")) {
    where = sdl::filledIn(texts_->screenshot, "file",
                          where.substr(saved.size(), where.size() - saved.size() - 1));
  }
  const char* home = std::getenv("HOME");
  if (home && *home == '/' && std::strlen(home) > 1) where = withHomeAsTilde(where, home);
  notice(std::move(where));
}

void SdlHost::stepVolume(int direction) {
  const int from = player_.volumePercent;
  // A volume between two steps goes to the next step the way asked.
  const int to =
      direction < 0 ? std::max(0, (from - 1) / 10 * 10) : std::min(100, (from / 10 + 1) * 10);
  const bool changed = to != from || player_.muted;
  player_.volumePercent = to;
  // Changing the volume is meant to be heard.
  player_.muted = false;
  applyVolume();
  noticeVolume();
  if (changed) reportSettings();
}

void SdlHost::applyVolume() {
  audio_->setVolume(player_.volumePercent, player_.muted);
}

void SdlHost::noticeVolume() {
  notice(player_.muted
             ? std::string(texts_->muted)
             : sdl::filledIn(texts_->volume, "percent", std::to_string(player_.volumePercent)));
}

void SdlHost::notice(std::string what) {
  title_.notice(std::move(what), wallSeconds());
  updateTitle();
}

void SdlHost::pace(PaceEvent event) {
  const PaceState before = pacing_.take(event, wallSeconds());
  const PaceState& after = pacing_.state();
  const bool pauseChanged = after.paused() != before.paused();
  const bool fastForwardChanged = after.fastForward != before.fastForward;
  if (after.paused() && !before.paused()) {
    // Held keys go up at the pause's moment, so none repeats across it; a key still held
    // afterwards counts once it is pressed again.
    releaseHeldKeys();
  }
  if (pauseChanged) {
    audio_->setPaused(after.paused());
    title_.setPaused(after.paused());
  }
  if (fastForwardChanged) title_.setFastForward(after.fastForward);
  if (pauseChanged || fastForwardChanged) updateTitle();
}

double SdlHost::currentPacedSeconds() const {
  return pacing_.pacedSeconds(wallSeconds());
}

bool SdlHost::fullscreen() const {
  return (SDL_GetWindowFlags(SDL_GetWindowFromID(display_->windowId())) & SDL_WINDOW_FULLSCREEN) !=
         0;
}

void SdlHost::updatePointer() {
  const bool shows = pointer_.shows(wallSeconds(), fullscreen());
  if (shows == pointerShown_) return;
  SDL_ShowCursor(shows ? SDL_ENABLE : SDL_DISABLE);
  pointerShown_ = shows;
}

void SdlHost::reportSettings() {
  if (playerSettingsChanged_) playerSettingsChanged_(player_);
}

void SdlHost::keepFrameOnScreen() {
  // A size the window takes to fit the screen is no size the player chose: it is not kept.
  if (!display_->keepFrameOnScreen()) return;
  SDL_GetWindowSize(SDL_GetWindowFromID(display_->windowId()), &windowWidth_, &windowHeight_);
}

void SdlHost::windowResized() {
  resizeSettlesAtSeconds_ = wallSeconds() + resizeSettleSeconds;
}

void SdlHost::settleWindowSize() {
  resizeSettlesAtSeconds_.reset();
  SDL_Window* window = SDL_GetWindowFromID(display_->windowId());
  // The full screen's size and a maximised window's are the desktop's, not sizes the player chose.
  if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (width == windowWidth_ && height == windowHeight_) return;
  windowWidth_ = width;
  windowHeight_ = height;
  player_.windowWidth = width;
  player_.windowHeight = height;
  reportSettings();
}

void SdlHost::updateTitle() {
  updateNotice();
  titleChangesAtSeconds_ = title_.nextChangeSeconds(wallSeconds());
  std::string text = title_.text(wallSeconds());
  if (text == shownTitle_) return;
  SDL_SetWindowTitle(SDL_GetWindowFromID(display_->windowId()), text.c_str());
  shownTitle_ = std::move(text);
}

void SdlHost::updateNotice() {
  if (noticeGlyphs_ == nullptr) return;
  std::string notice = title_.noticeText(wallSeconds());
  if (notice == shownNotice_) return;
  // The words are UTF-8, the font's codes are code page 437's.
  display_->showNotice(notice.empty() ? std::nullopt
                                      : std::optional(sdl::noticeImageFor(
                                            codepage::utf8ToCp437(notice), noticeGlyphs_)));
  shownNotice_ = std::move(notice);
}

double SdlHost::nextTimerSeconds() const {
  double nextSeconds =
      padReadSeconds_ + (gamepads_->anyOpen() ? padReadWithinSeconds : padLookIntervalSeconds);
  if (titleChangesAtSeconds_) nextSeconds = std::min(nextSeconds, *titleChangesAtSeconds_);
  if (resizeSettlesAtSeconds_) nextSeconds = std::min(nextSeconds, *resizeSettlesAtSeconds_);
  if (const auto hidesAt = pointer_.hidesAtSeconds(wallSeconds(), fullscreen())) {
    nextSeconds = std::min(nextSeconds, *hidesAt);
  }
  return nextSeconds;
}

void SdlHost::runDueTimers() {
  const double nowSeconds = wallSeconds();
  if (titleChangesAtSeconds_ && nowSeconds >= *titleChangesAtSeconds_) updateTitle();
  if (resizeSettlesAtSeconds_ && nowSeconds >= *resizeSettlesAtSeconds_) settleWindowSize();
  updatePointer();
  if (nowSeconds - padReadSeconds_ >=
      (gamepads_->anyOpen() ? padReadAfterSeconds : padLookIntervalSeconds)) {
    // Their events wait in SDL's queue for the host's next look, as the keyboard's do.
    padReadSeconds_ = nowSeconds;
    gamepads_->update();
  }
}

}  // namespace host
