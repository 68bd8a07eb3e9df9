// The number format: sign place, seven significant digits, E notation, trailing blank.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/text.h"

namespace {

// Runs formatNumber over a table of floats and compares each result with the exact text wanted,
// blanks included.
struct NumberCase {
  float value;
  const char* expected;
};

TEST(NumberFormat, FormatsAsPrinted) {
  // Several rows sit where the notation switches: .0000001 needs seven decimals and stays plain,
  // .00000012 would need eight and becomes 1.2E-07; 9999999 stays plain, while 10000000, with its
  // eighth digit, becomes 1E+07.
  const NumberCase cases[] = {
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {10.0f, " 10 "},
      {-10.0f, "-10 "},
      {0.5f, " .5 "},
      {-0.5f, "-.5 "},
      {0.1f, " .1 "},
      {0.3f, " .3 "},
      {2.5f, " 2.5 "},
      {1234567.0f, " 1234567 "},
      {9999999.0f, " 9999999 "},
      {123.456f, " 123.456 "},
      {1.2345678f, " 1.234568 "},
      {0.001f, " .001 "},
      {0.0000001f, " .0000001 "},
      {0.00000012f, " 1.2E-07 "},
      {1.5e-8f, " 1.5E-08 "},
      {12345678.0f, " 1.234568E+07 "},
      {10000000.0f, " 1E+07 "},
      {9999999.5f, " 1E+07 "},  // rounds up to eight digits
      {1e8f, " 1E+08 "},
      {-2.5e12f, "-2.5E+12 "},
      {3.4028235e38f, " 3.402823E+38 "},
      {1e-30f, " 1E-30 "},
      {std::numeric_limits<float>::infinity(), " INF "},
      {-std::numeric_limits<float>::infinity(), "-INF "},
      {std::nanf(""), " NaN "},
  };
  for (const NumberCase& c : cases) {
    // The value goes into the message because the rows have no names.
    EXPECT_EQ(formatNumber(c.value), c.expected) << "value " << c.value;
  }
}

}  // namespace
