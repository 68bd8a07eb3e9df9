// The host that runs the program in a desktop window, with sound and the real keyboard.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "host/host.h"
#include "host/sdl/end_signals.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_display.h"
#include "host/sdl/sdl_handles.h"
#include "host/sdl/window_loss.h"

namespace host {

// A Host on SDL2: a resizable 4:3 window, the keyboard by its layout, and the audio device.
class SdlHost : public Host {
 public:
  // Opens the window titled `windowTitle`, drawn as `display` asks, and the audio; throws
  // std::runtime_error without a display.
  explicit SdlHost(std::string_view windowTitle, sdl::DisplaySettings display = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Seconds since the host was made.
  double now() override;
  // Sleeps in SDL's event wait until `untilSeconds` or until input arrives.
  void wait(double untilSeconds, Wait why) override;
  // Hands over the keys gathered so far; throws Stop once the window was closed or a signal came.
  void takeInput(Input& into) override;
  // Shows `frame` in the window.
  void present(const Frame& frame) override;
  // Queues sound for the audio device (or the silent clock without one).
  void queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) override;
  // How many queued sound bytes the device has taken.
  uint64_t audioBytesPlayed() override;
  // Keeps the last screen until a key is pressed or the window is closed; throws Stop on a signal.
  void holdLastScreen(std::string_view message) override;

 private:
  // Asks the window system for new events and takes them all, without waiting.
  void pollEvents();
  // Takes the events SDL has already queued, then redraws if the window asked for it.
  void takeQueuedEvents();
  // Redraws once for a whole burst of expose and resize events.
  void redrawIfWanted();
  // Acts on one event; returns whether it was input for the program (or a quit).
  bool handleEvent(const SDL_Event& event);
  // Acts on a key going down or up; returns whether the program gets it.
  bool handleKey(const SDL_KeyboardEvent& key);
  // Every held key goes up, as the window lost the keyboard.
  void releaseHeldKeys();
  // Throws Stop once a signal came or the window was closed, by the user or another program.
  void stopIfClosed();
  // Throws Stop once a signal came.
  void stopIfSignalled() const;
  // Whether the window is closed; says once on standard error when another program destroyed it.
  bool windowGone();
  // Whether input arrived that no wait has ended for yet; a wait ends once for each arrival, so
  // input the caller leaves untaken does not turn its waits into a spin.
  bool takeFreshInputNotice();

  // Destroyed in reverse: the signals and the window watch go before SDL, the X error handler
  // after.
  std::unique_ptr<sdl::LostWindowErrors> lostWindowErrors_;
  std::unique_ptr<sdl::SubsystemGuard> video_;
  std::unique_ptr<sdl::SdlDisplay> display_;
  std::unique_ptr<sdl::SdlAudio> audio_;
  std::unique_ptr<sdl::EndSignals> endSignals_;
  std::unique_ptr<sdl::LostWindowWatch> lostWindowWatch_;
  Uint64 startCounter_ = 0;
  double counterTicksPerSecond_ = 1;
  double lastNowSeconds_ = 0;
  double lastPumpSeconds_ = -1;  // when the window system was last asked for events
  static constexpr double pumpIntervalSeconds = 0.0005;    // how fresh that answer must be
  static constexpr double exactSleepBelowSeconds = 0.002;  // waits this short are slept exactly
  Input pending_;
  bool closed_ = false;
  bool lossReported_ = false;  // standard error was told of the destroyed window
  bool freshInput_ = false;    // input arrived since a wait last ended for it
  bool redrawWanted_ = false;  // the window was exposed or resized since the last redraw
  std::unordered_map<int, uint16_t> heldKeys_;  // scancode -> word of the keys held down
  std::unordered_set<int> swallowedScancodes_;  // keys held as part of Alt+Enter
};

}  // namespace host
