// The settings file's lines, shared by its reader and its writer: each setting's place and text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/sdl/player_settings.h"

namespace host::sdl {

// One line of the file: where it stands, the setting's text, and how that text is read back.
struct Setting {
  std::string_view section;
  std::string_view key;
  std::function<std::string(const PlayerSettings&)> text;
  // Sets the setting from `value`, or says what is wrong with it and leaves it.
  std::function<std::optional<std::string>(PlayerSettings&, std::string_view value)> read;
};

// Every setting in the file's order, grouped by section.
const std::vector<Setting>& settingsLayout();

// `text` in lower case: sections and keys are found whatever their case.
std::string lowered(std::string_view text);

// `value` in quotes, its bytes that do not print written as \xNN.
std::string quoted(std::string_view value);

}  // namespace host::sdl
