// The SDL host on SDL's dummy drivers: presenting, key events, closing and holding the screen.
#include "host/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "dummy_drivers.h"
#include "host/pc_keys.h"
#include "sdl_events.h"
#include "support/clocked_host.h"
#include "testkit/child_process.h"

namespace {

using sdl_test::pushKey;
using sdl_test::pushQuit;
using sdl_test::pushWindowEvent;

using sdl_test::Key;
using sdl_test::key;

class SdlHostTest : public testing::Test {
 protected:
  std::vector<Key> takeKeys() { return sdl_test::takeKeys(host); }

  sdl_test::DummyDrivers drivers;
  testing_support::Clocked<host::SdlHost> host{"kopflos test"};
};

TEST_F(SdlHostTest, PresentsBothModesAndSurvivesOddFrames) {
  std::vector<uint8_t> palette(256 * 3);
  for (size_t at = 0; at < palette.size(); ++at) palette[at] = static_cast<uint8_t>(at);
  std::vector<uint8_t> pixels(640 * 480);
  for (size_t at = 0; at < pixels.size(); ++at) pixels[at] = static_cast<uint8_t>(at % 16);
  host.present({.width = 320,
                .height = 200,
                .mode = 0x13,
                .pixels = std::span(pixels).first(320 * 200),
                .paletteRgb = palette,
                .colourCount = 256});
  host.present({.width = 640,
                .height = 480,
                .mode = 0x12,
                .pixels = pixels,
                .paletteRgb = palette,
                .colourCount = 16});
  host.present({.width = 640,
                .height = 480,
                .mode = 0x12,
                .pixels = std::span(pixels).first(100),
                .paletteRgb = palette,
                .colourCount = 16});
  host.present({.width = 640,
                .height = 480,
                .mode = 0x12,
                .pixels = pixels,
                .paletteRgb = std::span(palette).first(16 * 3),
                .colourCount = 16});
  host.present({.width = 100000,
                .height = 100000,
                .mode = 0x12,
                .pixels = pixels,
                .paletteRgb = palette,
                .colourCount = 16});
  host.present({});
  pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  EXPECT_TRUE(takeKeys().empty());
}

TEST_F(SdlHostTest, PassesPressesAndReleasesButNotSdlRepeats) {
  pushKey(SDL_KEYDOWN, SDLK_j, SDL_SCANCODE_J);
  pushKey(SDL_KEYDOWN, SDLK_j, SDL_SCANCODE_J, KMOD_NONE, 1);
  pushKey(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
  pushKey(SDL_KEYUP, SDLK_j, SDL_SCANCODE_J, KMOD_LSHIFT);
  pushKey(SDL_KEYDOWN, SDLK_UP, SDL_SCANCODE_UP);
  EXPECT_EQ(takeKeys(),
            (std::vector<Key>{key(true, SDL_SCANCODE_J, 0x246A), key(false, SDL_SCANCODE_J, 0x246A),
                              key(true, SDL_SCANCODE_UP, host::keyUp)}));
  EXPECT_TRUE(takeKeys().empty());
}

TEST_F(SdlHostTest, ReleasePairsWithItsPressAfterTheModifiersChanged) {
  pushKey(SDL_KEYDOWN, SDLK_n, SDL_SCANCODE_N, KMOD_LSHIFT);
  pushKey(SDL_KEYUP, SDLK_n, SDL_SCANCODE_N);
  // A release of a key whose press the program never saw is not passed on.
  pushKey(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
  EXPECT_EQ(takeKeys(), (std::vector<Key>{key(true, SDL_SCANCODE_N, 0x314E),
                                          key(false, SDL_SCANCODE_N, 0x314E)}));
}

TEST_F(SdlHostTest, AltEnterIsNotAKeyForTheProgram) {
  pushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  pushKey(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  pushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN);
  EXPECT_EQ(takeKeys(), (std::vector<Key>{key(true, SDL_SCANCODE_RETURN, host::keyEnter)}));
}

TEST_F(SdlHostTest, LosingFocusReleasesEveryHeldKey) {
  pushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // The release's moment may lie a grid step after the press's (a slow build sees the clock pass
  // between the two), so it can come in the wait after.
  std::vector<Key> keys = takeKeys();
  if (keys.size() == 1) {
    const std::vector<Key> later = takeKeys();
    keys.insert(keys.end(), later.begin(), later.end());
  }
  EXPECT_EQ(keys, (std::vector<Key>{key(true, SDL_SCANCODE_LEFT, host::keyLeft),
                                    key(false, SDL_SCANCODE_LEFT, host::keyLeft)}));
  EXPECT_TRUE(takeKeys().empty());
}

TEST_F(SdlHostTest, WaitEndsAtItsTimeOrAtInput) {
  const double until = host.now() + 0.003;
  host.wait(until, host::Wait::clock);
  EXPECT_GE(host.now(), until);
  // A key already queued ends a long wait at once.
  pushKey(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE);
  host.wait(host.now() + 60, host::Wait::input);
  // Left untaken, it ends no further wait: those run to their time.
  const double later = host.now() + 0.003;
  host.wait(later, host::Wait::port);
  EXPECT_GE(host.now(), later);
  EXPECT_EQ(takeKeys(), (std::vector<Key>{key(true, SDL_SCANCODE_SPACE, host::keySpace)}));
}

TEST_F(SdlHostTest, ClosingTheWindowStopsTheProgram) {
  pushKey(SDL_KEYDOWN, SDLK_1, SDL_SCANCODE_1);
  pushQuit();
  for (int call = 0; call < 2; ++call) {
    try {
      host.wait(host.now() + 60, host::Wait::input);
      ADD_FAILURE() << "wait went on after the window was closed";
    } catch (const host::Stop& stop) {
      EXPECT_EQ(stop.exitStatus, 0);
      EXPECT_EQ(stop.reason, "window closed");
    }
  }
  host::Input input;
  EXPECT_THROW(host.takeInput(input), host::Stop);
  // Closed, the last screen is not held: the call returns.
  host.holdLastScreen("bye");
}

TEST_F(SdlHostTest, HoldsTheLastScreenUntilAFreshKeyPress) {
  pushKey(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);  // typed before the end: does not dismiss
  sdl_test::pushMarker();
  // The keys come once the held screen has taken what was typed before it.
  std::thread presser([] {
    sdl_test::waitUntilMarkerTaken();
    pushKey(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);  // fullscreen only
    pushKey(SDL_KEYDOWN, SDLK_F5, SDL_SCANCODE_F5);
  });
  host.holdLastScreen("Ende");
  presser.join();
  EXPECT_TRUE(takeKeys().empty());
}

TEST_F(SdlHostTest, PlaysSilentlyWithoutAnAudioDevice) {
  const std::vector<uint8_t> bytes(1000, 0x80);
  EXPECT_NO_THROW(host.queueAudio(bytes, 8000, 1));
  host.speaker(false);
}

TEST(SdlHostWithoutDisplay, FailsWithSdlsReason) {
  sdl_test::useDummyDrivers();
  testing_support::setEnvironment("SDL_VIDEODRIVER", "no-such-display");
  try {
    testing_support::Clocked<host::SdlHost> host("kopflos test");
    ADD_FAILURE() << "a host came up without a display";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("no-such-display"), std::string::npos) << error.what();
  }
  sdl_test::useDummyDrivers();
}

}  // namespace
