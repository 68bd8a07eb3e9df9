// Gamepads in the window host, played through SDL's virtual joystick on the dummy drivers: the
// buttons and d-pad as the player's settings name their keys, the stick's dead zone and
// hysteresis, and a pad unplugged while it holds keys.
#include "host/sdl/gamepads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "dummy_drivers.h"
#include "host/pc_keys.h"
#include "host/sdl/sdl_host.h"
#include "sdl_events.h"
#include "support/clocked_host.h"

namespace {

using host::sdl::StickLean;
using sdl_test::Key;

TEST(StickLean, PressesPastHalfWayAndLetsGoOnlyInsideTheDeadZone) {
  struct Move {
    StickLean before;
    int value;
    StickLean after;
  };
  const Move moves[] = {
      {StickLean::none, 0, StickLean::none},
      {StickLean::none, 16383, StickLean::none},
      {StickLean::none, 16384, StickLean::positive},
      {StickLean::none, -16384, StickLean::negative},
      {StickLean::none, -32768, StickLean::negative},
      {StickLean::positive, 12000, StickLean::positive},
      {StickLean::positive, 9830, StickLean::positive},
      {StickLean::positive, 9829, StickLean::none},
      {StickLean::negative, -12000, StickLean::negative},
      {StickLean::negative, -9829, StickLean::none},
      {StickLean::positive, -20000, StickLean::negative},
      {StickLean::negative, 32767, StickLean::positive},
      {StickLean::positive, -12000, StickLean::none},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.value);
    EXPECT_EQ(host::sdl::nextLean(move.before, move.value), move.after);
  }
}

// The host with a virtual gamepad plugged in, which the test moves.
class GamepadTest : public testing::Test {
 protected:
  GamepadTest() {
    // The dummy window never has the focus, without which SDL keeps the pads' presses back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  }
  ~GamepadTest() override {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (attached_) SDL_JoystickDetachVirtual(deviceIndex_);
  }
  void start(host::sdl::PlayerSettings player = {}) {
    host::WindowSettings session;
    session.player = std::move(player);
    host_ = std::make_unique<testing_support::Clocked<host::SdlHost>>(
        "Kopflos", host::DisplaySettings{}, session);
    plugIn();
  }
  void plugIn() {
    deviceIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                             SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(deviceIndex_, 0) << SDL_GetError();
    attached_ = true;
    joystick_ = SDL_JoystickOpen(deviceIndex_);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    // The host opens it as a game controller at its next look.
    EXPECT_EQ(keys(), std::vector<Key>{});
    padId_ = SDL_JoystickInstanceID(joystick_);
  }
  void unplug() {
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(deviceIndex_);
    attached_ = false;
  }
  void button(SDL_GameControllerButton which, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, which, down ? 1 : 0);
  }
  void stickAxis(SDL_GameControllerAxis axis, int value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
  }
  // The keys the host made of the pad's moves so far, once it has read the pad.
  std::vector<Key> keys() { return sdl_test::takeKeys(*host_, 0.05); }
  // A key of control `control` of the pad.
  Key padKey(bool down, host::sdl::PadControl control, uint16_t biosWord) const {
    return {
        down,
        host::sdl::padKeyIdBase + padId_ * host::sdl::padControlCount + static_cast<int>(control),
        biosWord};
  }

  sdl_test::DummyDrivers drivers_;
  std::unique_ptr<testing_support::Clocked<host::SdlHost>> host_;
  int deviceIndex_ = -1;
  bool attached_ = false;
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID padId_ = -1;
};

TEST_F(GamepadTest, EachButtonPlaysTheKeyTheSettingsName) {
  using host::sdl::PadControl;
  host::sdl::PlayerSettings player;
  player.padKeys[static_cast<size_t>(PadControl::back)] = "<enter>";
  start(player);
  struct ButtonCase {
    SDL_GameControllerButton button;
    PadControl control;
    uint16_t biosWord;
  };
  const ButtonCase cases[] = {
      {SDL_CONTROLLER_BUTTON_A, PadControl::a, host::keySpace},
      {SDL_CONTROLLER_BUTTON_B, PadControl::b, host::keyEsc},
      {SDL_CONTROLLER_BUTTON_X, PadControl::x, 0x246A},
      {SDL_CONTROLLER_BUTTON_Y, PadControl::y, 0x316E},
      {SDL_CONTROLLER_BUTTON_START, PadControl::start, 0x0231},
      {SDL_CONTROLLER_BUTTON_BACK, PadControl::back, host::keyEnter},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, PadControl::up, host::keyUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadControl::down, host::keyDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadControl::left, host::keyLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadControl::right, host::keyRight},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    button(c.button, true);
    EXPECT_EQ(keys(), std::vector<Key>{padKey(true, c.control, c.biosWord)});
    button(c.button, false);
    EXPECT_EQ(keys(), std::vector<Key>{padKey(false, c.control, c.biosWord)});
  }
  // The shoulder buttons play nothing.
  button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  EXPECT_EQ(keys(), std::vector<Key>{});
}

TEST_F(GamepadTest, AKeyNameThatNamesNoKeyLeavesItsButtonWithoutOne) {
  using host::sdl::PadControl;
  host::sdl::PlayerSettings player;
  player.padKeys[static_cast<size_t>(PadControl::x)] = "<nonsense>";
  player.padKeys[static_cast<size_t>(PadControl::y)] = "";
  testing::internal::CaptureStderr();
  start(player);
  const std::string standardError = testing::internal::GetCapturedStderr();
  EXPECT_NE(standardError.find("kopflos: the gamepad's X plays no key: '<nonsense>' names none\n"),
            std::string::npos)
      << standardError;
  EXPECT_EQ(standardError.find("gamepad's Y"), std::string::npos) << standardError;
  button(SDL_CONTROLLER_BUTTON_X, true);
  button(SDL_CONTROLLER_BUTTON_Y, true);
  button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(keys(), std::vector<Key>{padKey(true, PadControl::a, host::keySpace)});
}

TEST_F(GamepadTest, TheStickAndTheDpadHoldOneCursorKeyTogether) {
  using host::sdl::PadControl;
  start();
  button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_EQ(keys(), std::vector<Key>{padKey(true, PadControl::up, host::keyUp)});
  stickAxis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  EXPECT_EQ(keys(), std::vector<Key>{});
  button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  EXPECT_EQ(keys(), std::vector<Key>{});
  // Coming back past the press point, the stick still holds the key; in the dead zone it lets go.
  stickAxis(SDL_CONTROLLER_AXIS_LEFTY, -12000);
  EXPECT_EQ(keys(), std::vector<Key>{});
  stickAxis(SDL_CONTROLLER_AXIS_LEFTY, -4000);
  EXPECT_EQ(keys(), std::vector<Key>{padKey(false, PadControl::up, host::keyUp)});
  // Straight across: left goes up as right goes down.
  stickAxis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
  EXPECT_EQ(keys(), std::vector<Key>{padKey(true, PadControl::left, host::keyLeft)});
  stickAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  EXPECT_EQ(keys(), (std::vector<Key>{padKey(false, PadControl::left, host::keyLeft),
                                      padKey(true, PadControl::right, host::keyRight)}));
}

TEST_F(GamepadTest, APadUnpluggedReleasesTheKeysItHeldAndAnotherPlaysOn) {
  using host::sdl::PadControl;
  start();
  button(SDL_CONTROLLER_BUTTON_A, true);
  stickAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
  std::vector<Key> pressed = keys();
  std::sort(pressed.begin(), pressed.end());
  EXPECT_EQ(pressed, (std::vector<Key>{padKey(true, PadControl::a, host::keySpace),
                                       padKey(true, PadControl::right, host::keyRight)}));
  unplug();
  std::vector<Key> released = keys();
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (std::vector<Key>{padKey(false, PadControl::a, host::keySpace),
                                        padKey(false, PadControl::right, host::keyRight)}));
  plugIn();
  button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(keys(), std::vector<Key>{padKey(true, PadControl::b, host::keyEsc)});
}

TEST_F(GamepadTest, AButtonDismissesTheLastScreenAsAKeyDoes) {
  start();
  sdl_test::pushMarker();
  // The button goes down once the held screen has taken what came before it; the screen must
  // stay until then and end at it.
  std::atomic<bool> pressed = false;
  std::thread presser([this, &pressed] {
    sdl_test::waitUntilMarkerTaken();
    pressed = true;
    button(SDL_CONTROLLER_BUTTON_A, true);
    host::sdl::wakeEventWait();
  });
  host_->holdLastScreen("Ende");
  EXPECT_TRUE(pressed) << "the screen ended before the button went down";
  presser.join();
}

TEST_F(GamepadTest, APressWhilePausedIsNotThePrograms) {
  using host::sdl::PadControl;
  start();
  button(SDL_CONTROLLER_BUTTON_X, true);
  EXPECT_EQ(keys(), std::vector<Key>{padKey(true, PadControl::x, 0x246A)});
  {
    const sdl_test::Timeline timeline({
        {0, [] { sdl_test::pushStroke(SDLK_PAUSE, SDL_SCANCODE_PAUSE); }},
        {100, [this] { button(SDL_CONTROLLER_BUTTON_A, true); }},
        {150, [this] { button(SDL_CONTROLLER_BUTTON_X, false); }},
        {200, [this] { button(SDL_CONTROLLER_BUTTON_A, false); }},
        {250, [this] { button(SDL_CONTROLLER_BUTTON_Y, true); }},
        {400, [] { sdl_test::pushStroke(SDLK_PAUSE, SDL_SCANCODE_PAUSE); }},
    });
    host_->wait(host_->now() + 0.05, host::Wait::clock);
  }
  // X went up as the pause began; A came and went unseen, and Y, still held, counts only once
  // it is pressed anew.
  EXPECT_EQ(keys(), std::vector<Key>{padKey(false, PadControl::x, 0x246A)});
  button(SDL_CONTROLLER_BUTTON_Y, false);
  EXPECT_EQ(keys(), std::vector<Key>{});
  button(SDL_CONTROLLER_BUTTON_Y, true);
  EXPECT_EQ(keys(), std::vector<Key>{padKey(true, PadControl::y, 0x316E)});
}

}  // namespace
