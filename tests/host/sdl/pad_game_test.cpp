// A game played with nothing but a gamepad (SDL's virtual one, on the dummy drivers): Start at the
// chooser begins it, A fires, B ends it, and Y at the results ends the program.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "combat/results.h"
#include "dummy_drivers.h"
#include "game/main_program.h"
#include "host/forwarding_host.h"
#include "host/pc_keys.h"
#include "host/sdl/gamepads.h"
#include "host/sdl/sdl_host.h"
#include "host/session_hooks.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "platform/program_end.h"

namespace {

using Clock = std::chrono::steady_clock;

// The window host and the machine's hooks, noting where the program has got to and the keys it
// was given; a run that takes too long is stopped.
class WatchedHost : public host::ForwardingHost, public host::SessionHooks {
 public:
  explicit WatchedHost(host::Host& inner) : ForwardingHost(inner) {}
  host::WaitPlan planWait(double nowSeconds, double untilSeconds, host::Wait why) override {
    if (Clock::now() > giveUp_) throw host::Stop{1, "the game took too long"};
    return SessionHooks::planWait(nowSeconds, untilSeconds, why);
  }
  void takeInput(host::Input& into) override {
    ForwardingHost::takeInput(into);
    keys.insert(keys.end(), into.keys.begin(), into.keys.end());
  }
  void queueAudio(std::span<const uint8_t> bytes, int rateHz, int channels) override {
    if (sawPlayScreen) ++soundsInTheGame;
    ForwardingHost::queueAudio(bytes, rateHz, channels);
  }
  void textPrinted(int row, int column, int colour, std::string_view text) override {
    sawPlayScreen = sawPlayScreen || text.find("Score:") != std::string_view::npos;
    sawResults = sawResults || text.find("RESUMEE") != std::string_view::npos;
    sawQuestion = sawQuestion || text.find("Nochmal spielen") != std::string_view::npos;
    (void)row, (void)column, (void)colour;
  }

  std::atomic<bool> sawPlayScreen = false;
  std::atomic<bool> sawResults = false;
  std::atomic<bool> sawQuestion = false;
  std::atomic<bool> ended = false;
  std::atomic<int> soundsInTheGame = 0;
  std::vector<host::KeyEvent> keys;

 private:
  Clock::time_point giveUp_ = Clock::now() + std::chrono::seconds(60);
};

// Holds `button` down until `done` says so (or a while has passed), then lets it go.
void holdUntil(SDL_Joystick* pad, SDL_GameControllerButton button,
               const std::function<bool()>& done) {
  SDL_JoystickSetVirtualButton(pad, button, 1);
  const auto giveUp = Clock::now() + std::chrono::seconds(30);
  while (!done() && Clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  SDL_JoystickSetVirtualButton(pad, button, 0);
}

TEST(PadGame, AGamepadPlaysAGameFromTheChooserToTheResultsAndEndsTheProgram) {
  sdl_test::useDummyDrivers();
  // The dummy window never has the focus, without which SDL keeps the pads' presses back.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  host::SdlHost window("Kopflos");
  const int deviceIndex = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(deviceIndex, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(deviceIndex);
  ASSERT_NE(pad, nullptr) << SDL_GetError();

  WatchedHost watched(window);
  // Each button is held until the program shows it got there: a held button repeats, so the
  // chooser's tests, which take turns at the key, and a pass that throws away the keys typed
  // during its shot's sounds, meet it all the same.
  std::thread player([&] {
    holdUntil(pad, SDL_CONTROLLER_BUTTON_START, [&] { return watched.sawPlayScreen.load(); });
    holdUntil(pad, SDL_CONTROLLER_BUTTON_A, [&] { return watched.soundsInTheGame.load() > 0; });
    holdUntil(pad, SDL_CONTROLLER_BUTTON_B, [&] { return watched.sawResults.load(); });
    holdUntil(pad, SDL_CONTROLLER_BUTTON_Y, [&] { return watched.ended.load(); });
  });

  machine::MachineConfig config;
  config.currentDirectory = KOPFLOS_DATA_DIR;
  std::optional<int> exitStatus;
  std::string stopReason;
  {
    machine::Machine machine(watched, watched, config);
    attachMachine(machine);
    try {
      newGame();
      showResults();
    } catch (const ProgramEnd& end) {
      exitStatus = end.exitStatus;
    } catch (const host::Stop& stop) {
      stopReason = stop.reason;
    }
    detachMachine();
  }
  watched.ended = true;
  player.join();
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(deviceIndex);

  ASSERT_TRUE(exitStatus.has_value()) << stopReason;
  EXPECT_EQ(*exitStatus, 0);
  EXPECT_TRUE(watched.sawPlayScreen);
  EXPECT_TRUE(watched.sawResults);
  EXPECT_TRUE(watched.sawQuestion);
  EXPECT_GT(watched.soundsInTheGame, 0) << "the shot made no sound";
  // Every key came from the pad, the words its buttons name, in the order they were pressed.
  std::vector<uint16_t> pressed;
  for (const host::KeyEvent& key : watched.keys) {
    EXPECT_GE(key.keyId, host::sdl::padKeyIdBase);
    if (key.down && (pressed.empty() || pressed.back() != key.biosWord)) {
      pressed.push_back(key.biosWord);
    }
  }
  EXPECT_EQ(pressed, (std::vector<uint16_t>{0x0231, host::keySpace, host::keyEsc, 0x316E}));
}

}  // namespace
