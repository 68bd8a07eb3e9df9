// Reading BLASTER: the "A" field as a three-digit hexadecimal port, the "D" field as a number.
#include "sound/blaster_settings.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "platform/services.h"

int16_t sbBasePort = 0;
int16_t sbDmaChannel = 0;

namespace {

constexpr int16_t noSettings = 0;
constexpr int16_t noPortGiven = -1;
constexpr int16_t badChannel = -2;
// A port text of CB (hexadecimal) counts as no port given.
constexpr int noPortValue = 0xCB;
constexpr size_t portDigits = 3;
constexpr int highestChannel = 7;

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

std::string upperCased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The text after the first `letter`, or all of it when there is none.
std::string_view fieldAfter(std::string_view value, char letter) {
  const size_t at = value.find(letter);
  return at == std::string_view::npos ? value : value.substr(at + 1);
}

// Leading hexadecimal digits (blanks ignored), 0 when there are none.
int hexadecimalValue(std::string_view text) {
  int number = 0;
  for (char c : text) {
    if (isBlank(c)) continue;
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      break;
    }
    number = number * 16 + digit;
  }
  return number;
}

// A leading decimal number with optional sign and fraction (blanks ignored), 0 when there is
// none. An exponent letter ends the number: "E" and "D" begin other BLASTER fields ("E620" on
// some cards), which must not turn "D1 E620" into 1E620.
double decimalValue(std::string_view text) {
  std::string number;
  bool digitsSeen = false;
  bool pointSeen = false;
  for (char c : text) {
    if (isBlank(c)) continue;
    if ((c == '-' || c == '+') && number.empty()) {
      number += c;
    } else if (c >= '0' && c <= '9') {
      number += c;
      digitsSeen = true;
    } else if (c == '.' && !pointSeen) {
      number += c;
      pointSeen = true;
    } else {
      break;
    }
  }
  // strtod, unlike stod, answers a number too long for a double with infinity, not a throw.
  return digitsSeen ? std::strtod(number.c_str(), nullptr) : 0.0;
}

int16_t channelFrom(std::string_view text) {
  // Halves go to the even neighbour; a number beyond 16 bits stays out of range.
  const double rounded = std::nearbyint(decimalValue(text));
  if (rounded < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  if (rounded > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(rounded);
}

}  // namespace

int16_t readBlasterSettings() {
  const std::string value = upperCased(getEnvVar("BLASTER"));
  if (value.empty()) return noSettings;
  // With no "A" at all, the first three characters stand for the port.
  const std::string_view portText = fieldAfter(value, 'A').substr(0, portDigits);
  int16_t result = static_cast<int16_t>(hexadecimalValue(portText));
  if (result == noPortValue) result = noPortGiven;
  if (result > 0) {
    sbDmaChannel = channelFrom(fieldAfter(value, 'D'));
    if (sbDmaChannel < 0 || sbDmaChannel > highestChannel) result = badChannel;
  }
  return result;
}
