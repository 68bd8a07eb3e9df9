// Key mapping of the SDL host: layout keycodes, modifiers and keypad to BIOS words.
#include <gtest/gtest.h>

#include "host/pc_keys.h"
#include "host/sdl/host_commands.h"
#include "host/sdl/sdl_keys.h"

namespace {

SDL_Keysym keysym(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.sym = sym;
  key.scancode = scancode;
  key.mod = mod;
  return key;
}

struct MappedKey {
  const char* name;
  SDL_Keysym key;
  uint16_t biosWord;
};

TEST(SdlKeys, MapsTheKeysThePlayerTypes) {
  const MappedKey cases[] = {
      {"a", keysym(SDLK_a, SDL_SCANCODE_A), 0x1E61},
      {"shift a", keysym(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT), 0x1E41},
      {"caps lock a", keysym(SDLK_a, SDL_SCANCODE_A, KMOD_CAPS), 0x1E41},
      {"caps lock shift a", keysym(SDLK_a, SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT), 0x1E61},
      {"j", keysym(SDLK_j, SDL_SCANCODE_J), 0x246A},
      {"shift n", keysym(SDLK_n, SDL_SCANCODE_N, KMOD_RSHIFT), 0x314E},
      {"num lock does not touch letters", keysym(SDLK_j, SDL_SCANCODE_J, KMOD_NUM), 0x246A},
      // A German keyboard types z on the key where a US one has y.
      {"german z", keysym(SDLK_z, SDL_SCANCODE_Y), 0x2C7A},
      {"german y", keysym(SDLK_y, SDL_SCANCODE_Z), 0x1579},
      {"digit 1", keysym(SDLK_1, SDL_SCANCODE_1), 0x0231},
      {"digit 0", keysym(SDLK_0, SDL_SCANCODE_0), 0x0B30},
      {"shift digit stays a digit", keysym(SDLK_3, SDL_SCANCODE_3, KMOD_LSHIFT), 0x0433},
      // AZERTY's digit row sends symbols as keycodes.
      {"azerty 1", keysym(SDLK_AMPERSAND, SDL_SCANCODE_1), 0x0231},
      {"azerty a", keysym(SDLK_a, SDL_SCANCODE_Q), 0x1E61},
      {"keypad 5 num lock", keysym(SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM), 0x4C35},
      {"keypad 0 num lock", keysym(SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM), 0x5230},
      {"keypad 8 without num lock", keysym(SDLK_KP_8, SDL_SCANCODE_KP_8), host::keyUp},
      {"keypad 4 without num lock", keysym(SDLK_LEFT, SDL_SCANCODE_KP_4), host::keyLeft},
      {"up", keysym(SDLK_UP, SDL_SCANCODE_UP), host::keyUp},
      {"down", keysym(SDLK_DOWN, SDL_SCANCODE_DOWN), host::keyDown},
      {"left", keysym(SDLK_LEFT, SDL_SCANCODE_LEFT), host::keyLeft},
      {"right with num lock", keysym(SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NUM), host::keyRight},
      {"space", keysym(SDLK_SPACE, SDL_SCANCODE_SPACE), host::keySpace},
      {"enter", keysym(SDLK_RETURN, SDL_SCANCODE_RETURN), host::keyEnter},
      {"keypad enter", keysym(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER), host::keyEnter},
      {"esc", keysym(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), host::keyEsc},
      {"shift esc", keysym(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_LSHIFT), host::keyEsc},
  };
  for (const MappedKey& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool down : {true, false}) {
      const auto event = host::sdl::keyEventFor(c.key, down);
      ASSERT_TRUE(event.has_value());
      EXPECT_EQ(event->biosWord, c.biosWord);
      EXPECT_EQ(event->keyId, static_cast<int>(c.key.scancode));
      EXPECT_EQ(event->down, down);
    }
  }
}

TEST(SdlKeys, IgnoresKeysTheProgramCannotSee) {
  const SDL_Keysym cases[] = {
      keysym(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL),
      keysym(SDLK_j, SDL_SCANCODE_J, KMOD_LALT),
      keysym(SDLK_F1, SDL_SCANCODE_F1),
      keysym(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT),
      keysym(SDLK_TAB, SDL_SCANCODE_TAB),
      keysym(SDLK_MINUS, SDL_SCANCODE_MINUS),
      keysym(SDLK_KP_5, SDL_SCANCODE_KP_5),
      keysym(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN),
  };
  for (const SDL_Keysym& key : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(key.scancode));
    EXPECT_FALSE(host::sdl::keyEventFor(key, true).has_value());
  }
}

TEST(SdlKeys, AltEnterTogglesFullscreen) {
  using host::sdl::isFullscreenToggle;
  EXPECT_TRUE(isFullscreenToggle(keysym(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT)));
  EXPECT_TRUE(isFullscreenToggle(keysym(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT)));
  EXPECT_FALSE(isFullscreenToggle(keysym(SDLK_RETURN, SDL_SCANCODE_RETURN)));
  EXPECT_FALSE(isFullscreenToggle(keysym(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL)));
  EXPECT_FALSE(isFullscreenToggle(keysym(SDLK_a, SDL_SCANCODE_A, KMOD_LALT)));
}

TEST(SdlKeys, HostKeysAreTheWindowsOwn) {
  using host::sdl::HostCommand;
  struct HostKey {
    const char* name;
    SDL_Keysym key;
    HostCommand command;
  };
  const HostKey cases[] = {
      {"Alt+Enter", keysym(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), HostCommand::fullscreen},
      {"F12", keysym(SDLK_F12, SDL_SCANCODE_F12), HostCommand::screenshot},
      {"Shift+F12", keysym(SDLK_F12, SDL_SCANCODE_F12, KMOD_LSHIFT), HostCommand::screenshot},
      {"Alt+M", keysym(SDLK_m, SDL_SCANCODE_M, KMOD_LALT), HostCommand::mute},
      {"AltGr+M", keysym(SDLK_m, SDL_SCANCODE_M, KMOD_RALT), HostCommand::mute},
      {"Alt+M on an AZERTY layout", keysym(SDLK_m, SDL_SCANCODE_SEMICOLON, KMOD_LALT),
       HostCommand::mute},
      {"Alt+minus", keysym(SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LALT), HostCommand::volumeDown},
      {"Alt+minus on a German layout", keysym(SDLK_MINUS, SDL_SCANCODE_SLASH, KMOD_LALT),
       HostCommand::volumeDown},
      {"Alt+keypad minus", keysym(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_LALT),
       HostCommand::volumeDown},
      {"Alt+plus", keysym(SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, KMOD_LALT), HostCommand::volumeUp},
      {"Alt+=", keysym(SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LALT), HostCommand::volumeUp},
      {"Alt+keypad plus", keysym(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_LALT),
       HostCommand::volumeUp},
      {"Pause", keysym(SDLK_PAUSE, SDL_SCANCODE_PAUSE), HostCommand::pause},
      {"Alt+P", keysym(SDLK_p, SDL_SCANCODE_P, KMOD_LALT), HostCommand::pause},
      {"m", keysym(SDLK_m, SDL_SCANCODE_M), HostCommand::none},
      {"p", keysym(SDLK_p, SDL_SCANCODE_P), HostCommand::none},
      {"Ctrl+M", keysym(SDLK_m, SDL_SCANCODE_M, KMOD_LCTRL), HostCommand::none},
      {"minus", keysym(SDLK_MINUS, SDL_SCANCODE_MINUS), HostCommand::none},
      {"keypad plus", keysym(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS), HostCommand::none},
      {"Alt+J", keysym(SDLK_j, SDL_SCANCODE_J, KMOD_LALT), HostCommand::none},
      {"Enter", keysym(SDLK_RETURN, SDL_SCANCODE_RETURN), HostCommand::none},
  };
  for (const HostKey& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(host::sdl::hostCommandFor(c.key), c.command);
  }
}

}  // namespace
