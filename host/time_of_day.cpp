// Reading and writing the time of day in hours, minutes and seconds.
#include "host/time_of_day.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace host {
namespace {

// The number of the two decimal digits at `at` in `text`, or -1 where they are not two digits.
int twoDigitsAt(const std::string& text, size_t at) {
  const auto digit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  if (at + 2 > text.size() || !digit(at) || !digit(at + 1)) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

std::optional<double> parseTimeOfDay(const std::string& text) {
  // Only the written forms: no spaces, signs, single digits or other separators that a
  // number reader would let through.
  if (text.size() != 8 && text.size() != 11) return std::nullopt;
  if (text[2] != ':' || text[5] != ':') return std::nullopt;
  const int hours = twoDigitsAt(text, 0);
  const int minutes = twoDigitsAt(text, 3);
  const int seconds = twoDigitsAt(text, 6);
  if (text.size() == 11 && (text[8] != '.' || twoDigitsAt(text, 9) < 0)) return std::nullopt;
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) {
    return std::nullopt;
  }
  // The seconds with their hundredths as the decimal reader takes them, the same double a
  // recording's clock has always meant.
  return hours * 3600.0 + minutes * 60.0 + std::strtod(text.c_str() + 6, nullptr);
}

std::string formatTimeOfDay(double seconds) {
  const auto hundredths =
      static_cast<long>(std::floor(std::fmod(std::max(0.0, seconds), 86400.0) * 100.0 + 1e-6));
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld.%02ld", hundredths / 360000,
                hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
  return text;
}

}  // namespace host
