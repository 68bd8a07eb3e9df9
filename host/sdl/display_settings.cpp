// The names of the window host's scalings, on the command line and in the settings file.
#include "host/sdl/display_settings.h"

#include <array>
#include <utility>

namespace host::sdl {
namespace {

constexpr std::array<std::pair<Scaling, std::string_view>, 3> scalingNames = {{
    {Scaling::sharp, "sharp"},
    {Scaling::integer, "integer"},
    {Scaling::smooth, "smooth"},
}};

}  // namespace

std::optional<Scaling> scalingNamed(std::string_view name) {
  for (const auto& [scaling, scalingText] : scalingNames) {
    if (name == scalingText) return scaling;
  }
  return std::nullopt;
}

std::string_view scalingName(Scaling scaling) {
  for (const auto& [named, scalingText] : scalingNames) {
    if (named == scaling) return scalingText;
  }
  return "sharp";
}

}  // namespace host::sdl
