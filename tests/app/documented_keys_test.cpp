// The README, the window's page and the manual page name the keypad's volume keys as the window
// takes them: with Alt, as the other volume keys.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "host/sdl/host_commands.h"

namespace {

// Reads the whole file under the source root into one string. A file that cannot be opened gives
// an empty string, which the test's check for at least one mention then fails.
std::string sourceFile(const std::string& path) {
  std::ifstream file(std::string(KOPFLOS_SOURCE_DIR) + "/" + path);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

SDL_Keysym keypadKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  // Value-initialised, so the field not set below is zero rather than indeterminate.
  SDL_Keysym keysym{};
  keysym.sym = sym;
  keysym.scancode = scancode;
  keysym.mod = mod;
  return keysym;
}

TEST(DocumentedKeys, TheKeypadChangesTheVolumeOnlyWithAlt) {
  using host::sdl::HostCommand;
  using host::sdl::hostCommandFor;
  // What the documents must say.
  EXPECT_EQ(hostCommandFor(keypadKey(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_NONE)),
            HostCommand::none);
  EXPECT_EQ(hostCommandFor(keypadKey(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE)),
            HostCommand::none);
  EXPECT_EQ(hostCommandFor(keypadKey(SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_LALT)),
            HostCommand::volumeDown);
  EXPECT_EQ(hostCommandFor(keypadKey(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_LALT)),
            HostCommand::volumeUp);

  const std::regex keypad("keypad's minus");
  // The \s+ lets a document wrap its line before "keypad's". Each match holds exactly one match of
  // the plain pattern, so equal counts mean that no mention lacks Alt: three mentions, one without
  // it, give 2 against 3.
  const std::regex withAlt("Alt with the\\s+keypad's minus");
  for (const char* path : {"README.md", "docs/window.md", "packaging/kopflos.6.in"}) {
    SCOPED_TRACE(path);
    const std::string text = sourceFile(path);
    const auto mentions = std::distance(std::sregex_iterator(text.begin(), text.end(), keypad),
                                        std::sregex_iterator());
    // Without this, a document that lost the phrase would pass below as 0 == 0.
    EXPECT_GT(mentions, 0);
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), withAlt),
                            std::sregex_iterator()),
              mentions);
  }
}

}  // namespace
