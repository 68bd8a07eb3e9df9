// How the window host scales the screen: the choices and their names on the command line.
#pragma once

#include <optional>
#include <string_view>

namespace host::sdl {

// How a frame is brought to the size of the window.
enum class Scaling {
  sharp,    // a whole-number upscale, then one smooth scale to the 4:3 view
  integer,  // whole multiples only, centred in black borders
  smooth,   // one smooth scale of the frame to the 4:3 view
};

// What the window host's display is asked to do.
struct DisplaySettings {
  Scaling scaling = Scaling::sharp;
};

// The scaling called `name` on the command line ("sharp", "integer", "smooth"), or none.
std::optional<Scaling> scalingNamed(std::string_view name);
// The name of `scaling` on the command line and in the settings file.
std::string_view scalingName(Scaling scaling);

}  // namespace host::sdl
