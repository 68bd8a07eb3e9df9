// The sound card missing, on another port than BLASTER names, or BLASTER naming a channel the
// card does not use: the title song, the first sound, ends the program with the driver's
// message where the text cursor stands; a card set up as BLASTER says plays on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/proof_support.h"

namespace {

using namespace proof_testing;
using testing_support::HeadlessRun;
using testing_support::runHeadless;

// One card set-up and the message it must end with.
struct CardFault {
  std::string name;
  std::string options;
  std::vector<std::string> environment;
  std::string message;
};

// Names the case in test listings.
void PrintTo(const CardFault& c, std::ostream* out) {
  *out << c.name;
}

class SoundCardFault : public ::testing::TestWithParam<CardFault> {};

TEST_P(SoundCardFault, EndsTheProgramAtTheSongWithTheDriversMessage) {
  const CardFault& c = GetParam();
  const HeadlessRun run =
      runHeadless(runDirectory("card-" + c.name), "1 <esc> x y n", c.options, c.environment);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  const std::vector<std::string> lines = run.transcriptLines();
  ASSERT_FALSE(lines.empty());
  // The intro left the cursor on row 3 and the colour at 16; the title picture prints nothing.
  EXPECT_EQ(lines.back(), "3,1,16: " + c.message);
  EXPECT_EQ(run.standardError, "kopflos: " + c.message + "\n");
  removeUnlessFailed(run.directory);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, SoundCardFault,
    ::testing::Values(
        // No card, and so no BLASTER from the machine either.
        CardFault{
            "NoCardNoBlaster", "--no-card", {"-BLASTER"}, "No BLASTER Environment Variable Set!"},
        CardFault{"NoCardButBlaster",
                  "--no-card",
                  {"BLASTER=A220 I7 D1 T3"},
                  "SoundBlaster Card Would Not Reset!"},
        CardFault{"CardOnAnotherPort",
                  "--card 240,1",
                  {"BLASTER=A220 D1"},
                  "SoundBlaster Card Would Not Reset!"},
        // The card drains channel 1 only; the wait for channel 3's end gives up.
        CardFault{"ChannelTheCardDoesNotUse",
                  "",
                  {"BLASTER=A220 D3"},
                  "SoundBlaster Card Did Not Finish!"},
        CardFault{"ChannelOutOfRange", "", {"BLASTER=A220 D9"}, "Bad DMA Channel specified!"},
        CardFault{"PortCB", "", {"BLASTER=ACB D1"}, "No Port Base Address Given!"},
        CardFault{"EmptyBlaster", "", {"BLASTER="}, "No BLASTER Environment Variable Set!"}),
    [](const ::testing::TestParamInfo<CardFault>& card) { return card.param.name; });

TEST(SoundCard, OnAnotherPortAndHighChannelPlaysWhenBlasterSaysSo) {
  const HeadlessRun run = runHeadless(runDirectory("card-240-5"), "1 <space> <esc> x y n",
                                      "--card 240,5", {"BLASTER=T6 A240 I5 D5"});
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  EXPECT_EQ(capturedSamples(run, 1), soundFileSamples("Song.wav"));
  EXPECT_EQ(capturedSamples(run, 2), soundFileSamples("schuss.wav"));
  removeUnlessFailed(run.directory);
}

}  // namespace
