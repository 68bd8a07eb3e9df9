// Reading and writing the time of day in hours, minutes and seconds.
#include "host/time_of_day.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace host {

std::optional<double> parseTimeOfDay(const std::string& text) {
  int hours = 0;
  int minutes = 0;
  double seconds = 0;
  char tail = 0;
  const int fields = std::sscanf(text.c_str(), "%2d:%2d:%lf%c", &hours, &minutes, &seconds, &tail);
  if (fields == 2) {
    if (text.find(':') == std::string::npos || text.size() > 5) return std::nullopt;
  } else if (fields != 3) {
    return std::nullopt;
  }
  // sscanf takes "nan" and "inf" for seconds, and no comparison below refuses a NaN.
  if (!std::isfinite(seconds)) return std::nullopt;
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds >= 60) {
    return std::nullopt;
  }
  return hours * 3600.0 + minutes * 60.0 + seconds;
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
