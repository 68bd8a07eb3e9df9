// The SDL host: clock, event wait, key events and the window's life, over the display and audio.
#include "host/sdl/sdl_host.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/sdl/renderer_choice.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/window_system.h"

namespace host {

SdlHost::SdlHost(std::string_view windowTitle, host::DisplaySettings display,
                 const WindowSettings& settings, sdl::WallClock& wallClock)
    : clock_(wallClock),
      player_(settings.player),
      playerSettingsChanged_(settings.playerSettingsChanged),
      texts_(&sdl::noticeTextsIn(sdl::playerLanguage())),
      title_(std::string(windowTitle), *texts_),
      shownTitle_(windowTitle),
      noticeGlyphs_(settings.noticeGlyphs) {
  // All before SDL's video starts: a child process tries GL so this one never loads it (before
  // the signal handlers, which the child need not share); see EndSignals and LostWindowErrors.
  const bool tryAccelerated = sdl::acceleratedRendererAvailable();
  endSignals_ = std::make_unique<sdl::EndSignals>();
  lostWindowErrors_ = std::make_unique<sdl::LostWindowErrors>();
  video_ = std::make_unique<sdl::SubsystemGuard>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!video_->ok()) throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
  if (!sdl::videoReachesAWindowSystem()) {
    throw std::runtime_error("no display to open a window on; use --headless for runs without one");
  }
  endSignals_->startWaking();
  lostWindowWatch_ = std::make_unique<sdl::LostWindowWatch>();
  display_ = std::make_unique<sdl::SdlDisplay>(
      std::string(windowTitle), display, tryAccelerated,
      sdl::WindowSize{settings.player.windowWidth, settings.player.windowHeight}, clock_);
  lostWindowWatch_->watch(SDL_GetWindowFromID(display_->windowId()));
  // Keys matter, and the mouse's moves for the pointer; typed text would just wake the event wait.
  SDL_StopTextInput();
  SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
  SDL_EventState(SDL_TEXTEDITING, SDL_IGNORE);
  startSeconds_ = clock_.seconds();
  // The audio thread reads this clock too, so it touches nothing of the host's.
  audio_ = std::make_unique<sdl::SdlAudio>(
      [&clock = clock_, start = startSeconds_] { return clock.seconds() - start; });
  gamepads_ = std::make_unique<sdl::Gamepads>(player_.padKeys, [this](const KeyEvent& event) {
    // A pad's press while paused is not the program's, as a key's is not.
    if (event.down && paused()) return false;
    arrive(event);
    return true;
  });
  applyPlayerSettings();
  // The machine's time begins once the sound and the pads are up, so that a slow start of theirs
  // is no lag for the machine to catch up on while keys that come meanwhile wait on its clock.
  pacing_ = PacedClock(wallSeconds(), PaceState{.pausesOnFocusLoss = player_.pauseOnFocusLoss});
  if (settings.introHint) {
    // The window's alone: the program sees nothing of it.
    title_.hint(std::string(texts_->holdTab), wallSeconds() + introHintSeconds);
    updateTitle();
  }
}

SdlHost::~SdlHost() = default;

double SdlHost::wallSeconds() const {
  return clock_.seconds() - startSeconds_;
}

double SdlHost::pacedSeconds() {
  return currentPacedSeconds();
}

void SdlHost::sleepUntil(double untilSeconds, Wait why) {
  stopIfClosed();
  const double remainingSeconds = pacing_.wallSecondsUntil(untilSeconds, wallSeconds());
  if (!(remainingSeconds > 0)) return;
  // Any wait will do: a silent intro rests the device as a silent chooser does.
  audio_->restIfQuiet(wallSeconds());
  const WindowSleep sleep =
      windowSleepFor(why, remainingSeconds, nextTimerSeconds() - wallSeconds());
  if (sleep.exact) {
    clock_.sleepFor(sleep.exactSeconds);
  } else {
    SDL_Event event;
    // An event wait that ran out has just asked the window system: nothing more is waiting.
    if (clock_.waitForEvent(event, sleep.eventWaitMs)) {
      handleEvent(event);
      pollEvents();
    } else {
      lastPumpSeconds_ = wallSeconds();
    }
  }
  runDueTimers();
  if (wallSeconds() - lastPumpSeconds_ >= pumpIntervalSeconds) pollEvents();
  stopIfClosed();
}

void SdlHost::arrive(const KeyEvent& event) {
  taken_.push_back(event);
}

void SdlHost::takeInput(Input& into) {
  stopIfClosed();
  // Keys pressed while the program was at work count from this wait on; asking the window
  // system costs more than the rest of a short wait, so not again within half a millisecond.
  if (wallSeconds() - lastPumpSeconds_ >= pumpIntervalSeconds) pollEvents();
  runDueTimers();
  into = Input{};
  into.keys = std::move(taken_);
  taken_.clear();
}

void SdlHost::present(const Frame& frame) {
  shownMode_ = frame.mode;
  shownColourCount_ = frame.colourCount;
  display_->show(frame);
}

void SdlHost::queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) {
  // Fast forward is silent: eight times the sound would only pile up in the device's stream.
  if (fastForward()) return;
  audio_->queue(bytes, rateHz, channelCount);
}

void SdlHost::holdLastScreen(std::string_view message) {
  (void)message;  // the program has shown it on the screen already
  // Keys typed before the program ended do not dismiss the screen; only a fresh press does.
  pace(PaceEvent::programEnded);
  pollEvents();
  taken_.clear();
  while (!windowGone()) {
    stopIfSignalled();
    SDL_Event event;
    // The gamepads and the title go on by the clock.
    if (!clock_.waitForEvent(event, windowEventWaitMsFor(nextTimerSeconds() - wallSeconds()))) {
      runDueTimers();
      redrawIfWanted();
      continue;
    }
    // A host key does its work; any other key, or a gamepad's button, dismisses the screen.
    if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
        sdl::hostCommandFor(event.key.keysym) == sdl::HostCommand::none) {
      return;
    }
    if (event.type == SDL_CONTROLLERBUTTONDOWN) return;
    handleEvent(event);
    redrawIfWanted();
  }
}

void SdlHost::pollEvents() {
  SDL_PumpEvents();
  lastPumpSeconds_ = wallSeconds();
  takeQueuedEvents();
}

void SdlHost::takeQueuedEvents() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    handleEvent(event);
  }
  // The window manager's frame may have come without a window event of its own.
  keepFrameOnScreen();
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
      keepFrameOnScreen();
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed_ = true;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          releaseHeldKeys();
          pace(PaceEvent::focusLost);
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          pace(PaceEvent::focusBack);
          return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          windowResized();
          updatePointer();
          redrawWanted_ = true;
          return false;
        case SDL_WINDOWEVENT_EXPOSED:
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
    case SDL_MOUSEMOTION:
      pointer_.moved(wallSeconds());
      updatePointer();
      return false;
    default:
      return gamepads_->handle(event);
  }
}

bool SdlHost::handleKey(const SDL_KeyboardEvent& key) {
  const int scancode = static_cast<int>(key.keysym.scancode);
  if (key.type == SDL_KEYDOWN) {
    const sdl::HostCommand command = sdl::hostCommandFor(key.keysym);
    const bool volume =
        command == sdl::HostCommand::volumeDown || command == sdl::HostCommand::volumeUp;
    // The emulated keyboard makes its own repeats from how long a key is held; only the volume
    // keys go on stepping while held.
    if (key.repeat != 0 && !volume) return false;
    if (command != sdl::HostCommand::none) {
      swallowedScancodes_.insert(scancode);
      runCommand(command);
      return false;
    }
    // Keys typed while paused are not the program's.
    if (paused()) return false;
    const std::optional<KeyEvent> pressed = sdl::keyEventFor(key.keysym, true);
    if (!pressed) return false;
    heldKeys_[scancode] = pressed->biosWord;
    arrive(*pressed);
    return true;
  }
  if (swallowedScancodes_.erase(scancode) != 0) {
    if (scancode == SDL_SCANCODE_TAB) pace(PaceEvent::fastForwardOff);
    return false;
  }
  // A release pairs with its press whatever the modifiers are by now.
  const auto held = heldKeys_.find(scancode);
  if (held == heldKeys_.end()) return false;
  arrive(KeyEvent{.down = false, .keyId = scancode, .biosWord = held->second});
  heldKeys_.erase(held);
  return true;
}

void SdlHost::releaseHeldKeys() {
  // One release each, so that a recording holds them and its replay lets go of the same keys.
  for (const auto& [scancode, biosWord] : heldKeys_) {
    arrive(KeyEvent{.down = false, .keyId = scancode, .biosWord = biosWord});
  }
  heldKeys_.clear();
  // The fast-forward key's release will not come either: the pace ends fast forward.
  swallowedScancodes_.clear();
  gamepads_->releaseAll();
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

}  // namespace host
