// compact-transcript: writes the compact form of the transcript on standard input, as the
// golden runs store it, so that scripts/golden.sh and the golden test share one conversion.
#include <iostream>
#include <iterator>
#include <string>

#include "support/compact_transcript.h"

int main() {
  std::ios::sync_with_stdio(false);
  const std::string verbatim{std::istreambuf_iterator<char>(std::cin),
                             std::istreambuf_iterator<char>()};
  std::cout << testing_support::compactTranscript(verbatim);
  std::cout.flush();
  return std::cout ? 0 : 1;
}
