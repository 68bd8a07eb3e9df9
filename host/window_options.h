// The window's options as the command line and the settings file name them: its scaling and
// its volume, read alike by every build (the page reads the same options as the native runner).
#pragma once

#include <optional>
#include <string_view>

namespace host {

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

// The volume as the settings file and the command line write it: a whole number 0 to 100.
std::optional<int> volumePercentNamed(std::string_view text);

}  // namespace host
