// The SDL host: clock, event wait, key events and the window's life, over the display and audio.
#include "host/sdl/sdl_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "host/sdl/renderer_choice.h"
#include "host/sdl/sdl_keys.h"

namespace host {

SdlHost::SdlHost(std::string_view windowTitle, sdl::DisplaySettings display) {
  // All before SDL's video starts: a child process tries GL so this one never loads it (before
  // the signal handlers, which the child need not share); see EndSignals and LostWindowErrors.
  const bool accelerated = sdl::acceleratedRendererAvailable();
  endSignals_ = std::make_unique<sdl::EndSignals>();
  lostWindowErrors_ = std::make_unique<sdl::LostWindowErrors>();
  video_ = std::make_unique<sdl::SubsystemGuard>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!video_->ok()) throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
  endSignals_->startWaking();
  lostWindowWatch_ = std::make_unique<sdl::LostWindowWatch>();
  display_ = std::make_unique<sdl::SdlDisplay>(std::string(windowTitle), display, accelerated);
  lostWindowWatch_->watch(SDL_GetWindowFromID(display_->windowId()));
  // Only keys matter; the mouse and typed text would just wake the event wait.
  SDL_StopTextInput();
  SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
  SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
  SDL_EventState(SDL_TEXTEDITING, SDL_IGNORE);
  startCounter_ = SDL_GetPerformanceCounter();
  counterTicksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
  // The audio thread reads this clock too, so it touches nothing of the host's.
  audio_ = std::make_unique<sdl::SdlAudio>(
      [start = startCounter_, ticksPerSecond = counterTicksPerSecond_] {
        return static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
      });
}

SdlHost::~SdlHost() = default;

double SdlHost::now() {
  const double seconds =
      static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) / counterTicksPerSecond_;
  lastNowSeconds_ = std::max(lastNowSeconds_, seconds);
  return lastNowSeconds_;
}

void SdlHost::wait(double untilSeconds, Wait why) {
  (void)why;  // every kind of wait ends at its time or at the first input alike
  stopIfClosed();
  while (!takeFreshInputNotice()) {
    const double remainingSeconds = untilSeconds - now();
    if (!(remainingSeconds > 0)) return;
    if (remainingSeconds < exactSleepBelowSeconds) {
      // The event wait counts whole milliseconds; the last stretch is slept to the moment, so a
      // sound's end is seen when it comes and the next block follows without a gap.
      std::this_thread::sleep_for(std::chrono::duration<double>(remainingSeconds));
      pollEvents();
      continue;
    }
    // Wake a little early rather than late: the rest is slept exactly.
    const int timeoutMs =
        std::max(1, static_cast<int>(std::min(remainingSeconds - 0.001, 1.0) * 1000.0));
    SDL_Event event;
    const bool gotEvent = SDL_WaitEventTimeout(&event, timeoutMs) == 1;
    lastPumpSeconds_ = now();  // the wait asked the window system for events
    if (gotEvent) {
      if (handleEvent(event)) freshInput_ = true;
      pollEvents();
    }
    stopIfClosed();
  }
}

void SdlHost::takeInput(Input& into) {
  // Asking the window system costs more than the rest of a poll; a wait just before has done it.
  if (now() - lastPumpSeconds_ >= pumpIntervalSeconds) {
    pollEvents();
  } else {
    takeQueuedEvents();
  }
  stopIfClosed();
  into = std::move(pending_);
  pending_ = Input{};
  freshInput_ = false;
}

void SdlHost::present(const Frame& frame) {
  display_->show(frame);
}

void SdlHost::queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) {
  audio_->queue(bytes, rateHz, channelCount);
}

uint64_t SdlHost::audioBytesPlayed() {
  return audio_->bytesPlayed();
}

void SdlHost::holdLastScreen(std::string_view message) {
  (void)message;  // the program has shown it on the screen already
  // Keys typed before the program ended do not dismiss the screen; only a fresh press does.
  pollEvents();
  pending_ = Input{};
  while (!windowGone()) {
    stopIfSignalled();
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) return;
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
        !sdl::isFullscreenToggle(event.key.keysym)) {
      return;
    }
    handleEvent(event);
    redrawIfWanted();
  }
}

void SdlHost::pollEvents() {
  SDL_PumpEvents();
  lastPumpSeconds_ = now();
  takeQueuedEvents();
}

void SdlHost::takeQueuedEvents() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    if (handleEvent(event)) freshInput_ = true;
  }
  redrawIfWanted();
}

void SdlHost::redrawIfWanted() {
  if (!redrawWanted_) return;
  redrawWanted_ = false;
  display_->redraw();
}

bool SdlHost::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      return true;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          releaseHeldKeys();
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          redrawWanted_ = true;
          return false;
        default:
          return false;
      }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      display_->reloadTextures();
      redrawWanted_ = false;
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return handleKey(event.key);
    default:
      return false;
  }
}

bool SdlHost::handleKey(const SDL_KeyboardEvent& key) {
  const int scancode = static_cast<int>(key.keysym.scancode);
  if (key.type == SDL_KEYDOWN) {
    // The emulated keyboard makes its own repeats from how long a key is held.
    if (key.repeat != 0) return false;
    if (sdl::isFullscreenToggle(key.keysym)) {
      swallowedScancodes_.insert(scancode);
      display_->toggleFullscreen();
      return false;
    }
    const std::optional<KeyEvent> pressed = sdl::keyEventFor(key.keysym, true);
    if (!pressed) return false;
    heldKeys_[scancode] = pressed->biosWord;
    pending_.keys.push_back(*pressed);
    return true;
  }
  if (swallowedScancodes_.erase(scancode) != 0) return false;
  // A release pairs with its press whatever the modifiers are by now.
  const auto held = heldKeys_.find(scancode);
  if (held == heldKeys_.end()) return false;
  pending_.keys.push_back(KeyEvent{.down = false, .keyId = scancode, .biosWord = held->second});
  heldKeys_.erase(held);
  return true;
}

void SdlHost::releaseHeldKeys() {
  // Explicit releases too, so no key stays down whichever way the machine reads this input.
  for (const auto& [scancode, biosWord] : heldKeys_) {
    pending_.keys.push_back(KeyEvent{.down = false, .keyId = scancode, .biosWord = biosWord});
  }
  heldKeys_.clear();
  swallowedScancodes_.clear();
  pending_.releaseAllKeys = true;
}

void SdlHost::stopIfSignalled() const {
  // The shell's convention for a program ended by a signal: 128 and its number.
  if (const int signal = endSignals_->received(); signal != 0) {
    throw Stop{.exitStatus = 128 + signal, .reason = "ended by " + sdl::signalName(signal)};
  }
}

void SdlHost::stopIfClosed() {
  stopIfSignalled();
  if (windowGone()) {
    throw Stop{.exitStatus = 0,
               .reason = closed_ ? "window closed" : "window closed by another program"};
  }
}

bool SdlHost::windowGone() {
  if (closed_) return true;
  if (!lostWindowWatch_ || !lostWindowWatch_->lost()) return false;
  // Like a close: the user or a script asked for it, the program did nothing wrong.
  if (!lossReported_) std::fputs("kopflos: the window was closed by another program\n", stderr);
  lossReported_ = true;
  return true;
}

bool SdlHost::takeFreshInputNotice() {
  const bool fresh = freshInput_ || closed_;
  freshInput_ = false;
  return fresh;
}

}  // namespace host
