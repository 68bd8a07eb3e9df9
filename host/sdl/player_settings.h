// What a player sets for the window and keeps between sessions: the settings file's contents.
#pragma once

#include <array>
#include <string>

#include "host/window_options.h"

namespace host::sdl {

// The gamepad's buttons and directions that play keys.
enum class PadControl { a, b, x, y, start, back, up, down, left, right };
inline constexpr int padControlCount = 10;

// The settings the window is run with; every one has the default a new player gets.
struct PlayerSettings {
  bool fullscreen = false;
  int windowWidth = 0;  // 0: the largest 4:3 size that fits the desktop
  int windowHeight = 0;
  Scaling scaling = Scaling::sharp;
  int volumePercent = 100;  // 0 to 100, in steps of 10 from the keys
  bool muted = false;
  bool pauseOnFocusLoss = false;
  // The key each pad control types, by its name in scripts ("<space>", "<esc>", "1", "j").
  std::array<std::string, padControlCount> padKeys{
      "<space>", "<esc>", "j", "n", "1", "2", "<up>", "<down>", "<left>", "<right>"};
};

}  // namespace host::sdl
