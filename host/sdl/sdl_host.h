// The host that runs the program in a desktop window, with sound and the real keyboard.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/host.h"
#include "host/pacing.h"
#include "host/sdl/end_signals.h"
#include "host/sdl/gamepads.h"
#include "host/sdl/host_commands.h"
#include "host/sdl/picture_notice.h"
#include "host/sdl/player_language.h"
#include "host/sdl/player_settings.h"
#include "host/sdl/pointer_policy.h"
#include "host/sdl/sdl_audio.h"
#include "host/sdl/sdl_display.h"
#include "host/sdl/sdl_handles.h"
#include "host/sdl/wall_clock.h"
#include "host/sdl/window_loss.h"
#include "host/sdl/window_title.h"

namespace host {

// What the player sets in a window: the settings it starts with and who hears of changes.
struct WindowSettings {
  sdl::PlayerSettings player;  // the player's settings the window starts with
  // Called with all the settings whenever the player changes one in the window.
  std::function<void(const sdl::PlayerSettings&)> playerSettingsChanged;
  // The font of the notices drawn over the picture; without one only the title says them.
  sdl::NoticeGlyphs noticeGlyphs = nullptr;
  // Whether the first seconds, while the intro runs, tell the player that Tab held skips ahead.
  bool introHint = false;
};

// A Host on SDL2: a resizable 4:3 window, the keyboard by its layout, gamepads, and the audio
// device; the host keys (fullscreen, screenshot, volume, mute, pause, fast forward) are its own.
class SdlHost : public Host {
 public:
  // Opens the window titled `windowTitle`, drawn as `display` asks, with the audio and the
  // player's `settings`, timed by `wallClock` (which outlives the host); throws
  // std::runtime_error without a display.
  explicit SdlHost(std::string_view windowTitle, host::DisplaySettings display = {},
                   const WindowSettings& settings = {},
                   sdl::WallClock& wallClock = sdl::realWallClock());
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Real time as the machine follows it: standing while paused, eight times as fast while the
  // fast-forward key is held.
  double pacedSeconds() override;
  // Sleeps until `untilSeconds` or an event, serving the window meanwhile; throws Stop once the
  // window was closed or a signal came.
  void sleepUntil(double untilSeconds, Wait why) override;
  // Hands over the key events taken in since it was last asked; throws Stop once the window was
  // closed or a signal came.
  void takeInput(Input& into) override;
  // Shows `frame` in the window.
  void present(const Frame& frame) override;
  // Queues sound for the audio device (or the silent clock without one).
  void queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) override;
  // Keeps the last screen until a key is pressed or the window is closed; throws Stop on a signal.
  void holdLastScreen(std::string_view message) override;

  // Whether the emulated PC is paused: its clock, sound and keys stand still.
  bool paused() const { return pacing_.state().paused(); }

  // Whether the fast-forward key is held: the machine's time follows real time eight times over.
  bool fastForward() const { return pacing_.state().fastForward; }

  // Whether the mouse pointer shows over the window.
  bool pointerShown() const { return pointerShown_; }

  // The SDL id of the window.
  Uint32 windowId() const { return display_->windowId(); }

 private:
  // Goes fullscreen and sets the volume as the player's settings say (the display opened at
  // their window size).
  void applyPlayerSettings();
  // Does what a host key asks.
  void runCommand(sdl::HostCommand command);
  // Saves the screen as the program drew it in the pictures folder; says where on standard error.
  void saveScreenshot();
  // Moves the volume a step of 10 % down (-1) or up (+1), which also ends a mute.
  void stepVolume(int direction);
  // Gives the audio the player's volume and mute.
  void applyVolume();
  // Shows the volume, or that the sound is muted, in the title for a while.
  void noticeVolume();
  // Shows `what` in the title and over the picture for a while.
  void notice(std::string what);
  // Takes `event` into the pace: stops or restarts the emulated PC, or runs it eight times as
  // fast and silent, and says so.
  void pace(PaceEvent event);
  // Shows or hides the mouse pointer as the policy says for now.
  void updatePointer();
  // Whether the window is in fullscreen.
  bool fullscreen() const;
  // Hands the player's settings to the session's callback, if it has one.
  void reportSettings();
  // Fits the window to the screen with its frame once the frame is known; see SdlDisplay.
  void keepFrameOnScreen();
  // Takes note of a window resize; the size is reported once the resizing has settled.
  void windowResized();
  // Reports the window's size if it settled at a new one.
  void settleWindowSize();
  // Puts the title's text in the window, and the notice over the picture, if they changed.
  void updateTitle();
  // Draws the notice over the picture, or takes it away, if it changed.
  void updateNotice();
  // Real time of the next thing the host does by the clock: the title, a resize, the gamepads.
  double nextTimerSeconds() const;
  // Does what is due by the clock.
  void runDueTimers();
  // The host's time for the machine: real time standing while paused, and eight times as fast
  // while fast forward runs.
  double currentPacedSeconds() const;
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
  // Seconds of the wall clock since the host was made.
  double wallSeconds() const;
  // A key event from the keyboard or a gamepad, for the machine's clock to take.
  void arrive(const KeyEvent& event);

  // Destroyed in reverse: the signals and the window watch go before SDL, the X error handler
  // after.
  std::unique_ptr<sdl::LostWindowErrors> lostWindowErrors_;
  std::unique_ptr<sdl::SubsystemGuard> video_;
  std::unique_ptr<sdl::SdlDisplay> display_;
  std::unique_ptr<sdl::SdlAudio> audio_;
  std::unique_ptr<sdl::EndSignals> endSignals_;
  std::unique_ptr<sdl::LostWindowWatch> lostWindowWatch_;
  sdl::WallClock& clock_;    // what all the host's timing reads, and how it sleeps
  double startSeconds_ = 0;  // the wall clock's seconds as the host was made
  static constexpr double pumpIntervalSeconds = 0.0005;  // how fresh the window's events must be
  double lastPumpSeconds_ = -1;  // real time the window system was last asked for events
  std::vector<KeyEvent> taken_;  // key events taken in and not yet handed over
  bool closed_ = false;
  bool lossReported_ = false;  // standard error was told of the destroyed window
  bool redrawWanted_ = false;  // the window was exposed or resized since the last redraw
  std::unordered_map<int, uint16_t> heldKeys_;  // scancode -> word of the keys held down
  std::unordered_set<int> swallowedScancodes_;  // the keys of host keys held down

  sdl::PlayerSettings player_;  // the player's settings as they are now
  std::function<void(const sdl::PlayerSettings&)> playerSettingsChanged_;  // told of changes
  std::unique_ptr<sdl::Gamepads> gamepads_;
  // A pad plugged in is read when the host wakes anyway once this long has passed since the last
  // reading: waking costs more than reading.
  static constexpr double padReadAfterSeconds = 0.010;
  // The host wakes to read a pad plugged in once this long has passed.
  static constexpr double padReadWithinSeconds = 0.025;
  static constexpr double padLookIntervalSeconds = 1.0;  // for a pad plugged in, without one
  double padReadSeconds_ = -1;                           // real time the pads were last read
  const NoticeTexts* texts_;  // the notices' words in the player's language
  sdl::WindowTitle title_;
  std::string shownTitle_;                    // the title the window shows
  sdl::NoticeGlyphs noticeGlyphs_ = nullptr;  // the font of the notice over the picture
  std::string shownNotice_;                   // the notice over the picture, or empty
  sdl::PointerPolicy pointer_;
  bool pointerShown_ = true;                          // the pointer shows over the window
  static constexpr double introHintSeconds = 8.0;     // how long the hint to Tab shows
  std::optional<double> titleChangesAtSeconds_;       // real time the title's notice next ends
  static constexpr double resizeSettleSeconds = 0.5;  // a resize is over after this long still
  std::optional<double> resizeSettlesAtSeconds_;      // real time the resizing counts as over
  int windowWidth_ = 0;                               // the windowed width the settings know
  int windowHeight_ = 0;                              // and height
  PacedClock pacing_;                                 // the pause, fast forward, the paced time
  int shownMode_ = 0x13;        // the last frame's screen mode, for screenshots
  int shownColourCount_ = 256;  // and its number of colours
};

}  // namespace host
