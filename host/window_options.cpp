// The window's options by their names on the command line and in the settings file.
#include "host/window_options.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>

namespace host {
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

std::optional<int> volumePercentNamed(std::string_view text) {
  // Digits only: no sign, no blank, nothing after them.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
  int percent = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, percent);
  if (error != std::errc() || stop != end || percent > 100) return std::nullopt;
  return percent;
}

std::string_view scalingName(Scaling scaling) {
  for (const auto& [named, scalingText] : scalingNames) {
    if (named == scaling) return scalingText;
  }
  return "sharp";
}

}  // namespace host
