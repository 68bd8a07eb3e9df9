// The time of day as the command line and recordings write it: HH:MM:SS.ss.
#pragma once

#include <optional>
#include <string>

namespace host {

// Reads "HH:MM:SS" or "HH:MM:SS.ss" (two digits each) as seconds since midnight; none for
// any other form or a value out of range.
std::optional<double> parseTimeOfDay(const std::string& text);

// Writes `seconds` since midnight as "HH:MM:SS.ss", cut to the hundredth below.
std::string formatTimeOfDay(double seconds);

}  // namespace host
