// The command-line names of the window host's scalings.
#include "host/sdl/display_settings.h"

namespace host::sdl {

std::optional<Scaling> scalingNamed(std::string_view name) {
  if (name == "sharp") return Scaling::sharp;
  if (name == "integer") return Scaling::integer;
  if (name == "smooth") return Scaling::smooth;
  return std::nullopt;
}

}  // namespace host::sdl
