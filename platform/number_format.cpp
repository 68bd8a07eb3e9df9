// The number format: a sign place, up to seven significant digits, E notation beyond them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text.h"

namespace {

constexpr int significantDigits = 7;

// The value's seven significant digits, trailing zeros dropped, and its decimal exponent.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

DecimalDigits roundedDigits(double magnitude) {
  // "%.6e" rounds to seven significant digits and gives the exponent of the rounded value, so a
  // value such as 9999999.5 comes back as 1.000000e+07.
  char buffer[32] = {};
  std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, magnitude);
  const std::string text = buffer;
  const size_t e = text.find('e');
  DecimalDigits result;
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.') result.digits += text[i];
  }
  while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
  result.exponent = std::stoi(text.substr(e + 1));
  return result;
}

std::string fixedForm(const DecimalDigits& decimal) {
  const int count = static_cast<int>(decimal.digits.size());
  if (decimal.exponent < 0) {
    return "." + std::string(static_cast<size_t>(-decimal.exponent - 1), '0') + decimal.digits;
  }
  const int wholeDigits = decimal.exponent + 1;
  if (count <= wholeDigits) {
    return decimal.digits + std::string(static_cast<size_t>(wholeDigits - count), '0');
  }
  return decimal.digits.substr(0, static_cast<size_t>(wholeDigits)) + "." +
         decimal.digits.substr(static_cast<size_t>(wholeDigits));
}

std::string exponentForm(const DecimalDigits& decimal) {
  std::string mantissa = decimal.digits.substr(0, 1);
  if (decimal.digits.size() > 1) mantissa += "." + decimal.digits.substr(1);
  char exponent[16] = {};
  std::snprintf(exponent, sizeof exponent, "E%c%02d", decimal.exponent < 0 ? '-' : '+',
                std::abs(decimal.exponent));
  return mantissa + exponent;
}

}  // namespace

std::string formatNumber(float value) {
  const std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
  if (std::isnan(value)) return " NaN ";
  if (std::isinf(value)) return sign + "INF ";
  if (value == 0) return " 0 ";
  const DecimalDigits decimal = roundedDigits(std::fabs(static_cast<double>(value)));
  const int count = static_cast<int>(decimal.digits.size());
  const int digitsAfterPoint = std::max(0, count - 1 - decimal.exponent);
  const bool fixedFits =
      decimal.exponent < significantDigits && digitsAfterPoint <= significantDigits;
  return sign + (fixedFits ? fixedForm(decimal) : exponentForm(decimal)) + " ";
}

void printNumber(float value, bool lineEnd) {
  printText(formatNumber(value), lineEnd);
}
