// The compact form the golden runs store their transcripts in.
#include "support/compact_transcript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::compactTranscript;

TEST(CompactTranscript, MergesARunAtOnePlaceAndCountsARunThatRepeats) {
  const struct {
    const char* name;
    std::string verbatim;
    std::string compact;
  } cases[] = {
      {"empty", "", ""},
      {"one text stays as it is", "3,10,14: Käse\n", "3,10,14: Käse\n"},
      {"texts at one place in one colour are joined", "2,1,31: D\n2,1,31: i\n2,1,31: e\n",
       "2,1,31: Die\n"},
      {"another colour, row or column starts a new line",
       "2,1,31: a\n2,1,30: b\n3,1,30: c\n3,2,30: d\n3,2,30: e\n",
       "2,1,31: a\n2,1,30: b\n3,1,30: c\n3,2,30: de\n"},
      {"one text said again is counted", "4,1,7: 9\n4,1,7: 9\n4,1,7: 9\n", "4,1,7 x3: 9\n"},
      {"a sequence of texts said again is written once",
       "2,1,30: a\n2,1,30: b\n2,1,30: b\n2,1,30: a\n2,1,30: b\n2,1,30: b\n", "2,1,30 x2: abb\n"},
      {"a run that is not whole repeats is joined in full", "2,1,30: a\n2,1,30: b\n2,1,30: a\n",
       "2,1,30: aba\n"},
      {"texts are compared whole: a then aa is no repeat", "1,1,1: a\n1,1,1: aa\n", "1,1,1: aaa\n"},
      {"a text ending in a count-like word stays text", "1,1,1: Die x3\n1,1,1: Die x3\n",
       "1,1,1 x2: Die x3\n"},
      {"a text holding \": \" is split at the first one only", "1,1,1: a: b\n1,1,1: a: b\n",
       "1,1,1 x2: a: b\n"},
      {"empty texts count too", "0,0,255: \n0,0,255: \n", "0,0,255 x2: \n"},
      {"a line without a head stays and ends the run", "1,1,1: a\nnoise\n1,1,1: a\n",
       "1,1,1: a\nnoise\n1,1,1: a\n"},
      {"a missing last newline stays missing", "1,1,1: a\n1,1,1: b", "1,1,1: ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compactTranscript(c.verbatim), c.compact) << c.name;
  }
}

}  // namespace
