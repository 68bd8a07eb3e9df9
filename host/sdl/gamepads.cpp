// Gamepads: SDL game controllers opened as they come, their buttons and stick turned into keys.
#include "host/sdl/gamepads.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "host/pc_keys.h"

namespace host::sdl {
namespace {

constexpr uint8_t fromButton = 1;
constexpr uint8_t fromStick = 2;

// How error messages call each control, in the order of PadControl.
constexpr std::array<const char*, padControlCount> controlNames = {
    "A", "B", "X", "Y", "Start", "Back", "up", "down", "left", "right"};

// The game controller buttons that play keys, and the control each one is.
constexpr std::array<std::pair<SDL_GameControllerButton, PadControl>, padControlCount>
    buttonControls{{{SDL_CONTROLLER_BUTTON_A, PadControl::a},
                    {SDL_CONTROLLER_BUTTON_B, PadControl::b},
                    {SDL_CONTROLLER_BUTTON_X, PadControl::x},
                    {SDL_CONTROLLER_BUTTON_Y, PadControl::y},
                    {SDL_CONTROLLER_BUTTON_START, PadControl::start},
                    {SDL_CONTROLLER_BUTTON_BACK, PadControl::back},
                    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadControl::up},
                    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadControl::down},
                    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadControl::left},
                    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadControl::right}}};

// The control an SDL game controller button is, if it plays a key.
std::optional<PadControl> controlOf(Uint8 button) {
  for (const auto& [each, control] : buttonControls) {
    if (each == button) return control;
  }
  return std::nullopt;
}

}  // namespace

StickLean nextLean(StickLean lean, int value) {
  if (value >= stickPressAt) return StickLean::positive;
  if (value <= -stickPressAt) return StickLean::negative;
  // Between the thresholds the lean stays; inside the dead zone it goes.
  if (lean == StickLean::positive && value < stickReleaseBelow) return StickLean::none;
  if (lean == StickLean::negative && value > -stickReleaseBelow) return StickLean::none;
  return lean;
}

Gamepads::Gamepads(const std::array<std::string, padControlCount>& padKeys, KeyOut out)
    : out_(std::move(out)) {
  for (size_t control = 0; control < padKeys.size(); ++control) {
    words_[control] = scriptKeyWord(padKeys[control]);
    if (!words_[control] && !padKeys[control].empty()) {
      std::fprintf(stderr, "kopflos: the gamepad's %s plays no key: '%s' names none\n",
                   controlNames[control], padKeys[control].c_str());
    }
  }
  // SDL would otherwise read the pads at every event pump and, with one plugged in, turn every
  // event wait into a poll each millisecond; the host reads them on its own timer instead.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  subsystem_ = std::make_unique<SubsystemGuard>(SDL_INIT_GAMECONTROLLER);
}

Gamepads::~Gamepads() {
  // Closed before the subsystem stops.
  pads_.clear();
}

void Gamepads::update() {
  if (subsystem_->ok()) SDL_GameControllerUpdate();
}

bool Gamepads::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      open(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      close(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = find(event.cbutton.which);
      const std::optional<PadControl> control = controlOf(event.cbutton.button);
      if (pad && control) hold(*pad, *control, fromButton, event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* pad = find(event.caxis.which)) {
        moveStick(*pad, static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value);
      }
      return true;
    default:
      return false;
  }
}

void Gamepads::open(int deviceIndex) {
  if (find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
  GameControllerHandle controller(SDL_GameControllerOpen(deviceIndex));
  if (!controller) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller.get()));
  pads_.push_back(Pad{.id = id, .controller = std::move(controller)});
}

void Gamepads::close(SDL_JoystickID id) {
  Pad* pad = find(id);
  if (!pad) return;
  // Unplugged mid-game: the keys it held go up, as the keyboard's do when the window loses it.
  letGo(*pad);
  std::erase_if(pads_, [id](const Pad& each) { return each.id == id; });
}

Gamepads::Pad* Gamepads::find(SDL_JoystickID id) {
  const auto found =
      std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
  return found == pads_.end() ? nullptr : &*found;
}

void Gamepads::hold(Pad& pad, PadControl control, uint8_t source, bool held) {
  const auto at = static_cast<size_t>(control);
  const bool wasHeld = pad.heldBy[at] != 0;
  pad.heldBy[at] = held ? pad.heldBy[at] | source : pad.heldBy[at] & ~source;
  const bool isHeld = pad.heldBy[at] != 0;
  if (isHeld && !wasHeld && words_[at]) {
    pad.told[at] = out_(KeyEvent{.down = true, .keyId = keyIdOf(pad, at), .biosWord = *words_[at]});
  } else if (!isHeld && pad.told[at]) {
    out_(KeyEvent{.down = false, .keyId = keyIdOf(pad, at), .biosWord = *words_[at]});
    pad.told[at] = false;
  }
}

int Gamepads::keyIdOf(const Pad& pad, size_t at) {
  return padKeyIdBase + pad.id * padControlCount + static_cast<int>(at);
}

void Gamepads::letGo(Pad& pad) {
  for (size_t at = 0; at < padControlCount; ++at) {
    if (!pad.told[at]) continue;
    out_(KeyEvent{.down = false, .keyId = keyIdOf(pad, at), .biosWord = *words_[at]});
    pad.told[at] = false;
  }
}

void Gamepads::moveStick(Pad& pad, SDL_GameControllerAxis axis, int value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  const bool across = axis == SDL_CONTROLLER_AXIS_LEFTX;
  StickLean& lean = across ? pad.leanX : pad.leanY;
  lean = nextLean(lean, value);
  // SDL's stick axes grow to the right and downwards.
  hold(pad, across ? PadControl::left : PadControl::up, fromStick, lean == StickLean::negative);
  hold(pad, across ? PadControl::right : PadControl::down, fromStick, lean == StickLean::positive);
}

void Gamepads::releaseAll() {
  for (Pad& pad : pads_) letGo(pad);
}

}  // namespace host::sdl
