// Gamepads in the window host: SDL game controllers, plugged in and out as the game runs, whose
// buttons, d-pad and left stick play keys.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/sdl/player_settings.h"
#include "host/sdl/sdl_handles.h"

namespace host::sdl {

// How far (of 32767) the left stick must lean one way to press the cursor key that way.
inline constexpr int stickPressAt = 16384;
// How far back it must come to let go; in between the key stays as it was, so a stick resting
// near the press point does not chatter.
inline constexpr int stickReleaseBelow = 9830;

// Which way one axis of the stick presses its keys.
enum class StickLean { none, negative, positive };

// The lean of an axis that moved to `value`, leaning `lean` before.
StickLean nextLean(StickLean lean, int value);

// Key ids of the pads' keys start here, above every keyboard scancode.
inline constexpr int padKeyIdBase = 1 << 16;

// Every gamepad plugged in: each control plays the key the player's settings name for it, a key
// going down and up as the keyboard's do (the emulated keyboard makes the repeats).
class Gamepads {
 public:
  // Takes a key event for the program; returns whether it was taken (a press may be refused).
  using KeyOut = std::function<bool(const KeyEvent&)>;

  // Starts SDL's game controllers, reading them only when update() says; a key name that names
  // no key leaves its control without one and says so on standard error.
  Gamepads(const std::array<std::string, padControlCount>& padKeys, KeyOut out);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Acts on a gamepad's event (plugged in or out, a button, the stick); false for other events.
  bool handle(const SDL_Event& event);

  // Reads every pad and looks for pads plugged in or out, which puts their events in SDL's queue.
  void update();

  // Lets go of every key the pads hold for the program; a control held on presses again only
  // once it was let go.
  void releaseAll();

  // Whether a pad is open, and so wants reading often.
  bool anyOpen() const { return !pads_.empty(); }

 private:
  // One open pad: what holds each control down and whether the program was told.
  struct Pad {
    SDL_JoystickID id = -1;
    GameControllerHandle controller;
    std::array<uint8_t, padControlCount> heldBy{};  // a bit for the button, one for the stick
    std::array<bool, padControlCount> told{};
    StickLean leanX = StickLean::none;
    StickLean leanY = StickLean::none;
  };

  // Opens the pad at SDL's device index `deviceIndex`, unless it is open already.
  void open(int deviceIndex);
  // Lets go of the pad's keys and closes it.
  void close(SDL_JoystickID id);
  // The open pad with SDL instance `id`, or null.
  Pad* find(SDL_JoystickID id);
  // Sets or clears `source`'s hold on `control`; the key goes down or up when the first hold
  // comes or the last one goes.
  void hold(Pad& pad, PadControl control, uint8_t source, bool held);
  // Moves the stick's axis `axis` to `value`.
  void moveStick(Pad& pad, SDL_GameControllerAxis axis, int value);
  // Lets go of every key the pad holds for the program.
  void letGo(Pad& pad);
  // The key id of control number `at` of `pad`.
  static int keyIdOf(const Pad& pad, size_t at);

  std::unique_ptr<SubsystemGuard> subsystem_;
  std::array<std::optional<uint16_t>, padControlCount> words_;
  KeyOut out_;
  std::vector<Pad> pads_;
};

}  // namespace host::sdl
