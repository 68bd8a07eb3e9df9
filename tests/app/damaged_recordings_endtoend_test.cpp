// Recordings replayed headless: a damaged one plays up to its damage and ends with status 2 and
// the line, a whole one ends where its session did.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/run_kopflos.h"

namespace {

using testing_support::HeadlessRun;
using testing_support::runHeadless;

std::filesystem::path freshRunDirectory(const std::string& name) {
  return testing_support::freshRunDirectory(name + "-" +
                                            std::to_string(testing_support::currentProcessId()));
}

// The chooser's 1 once the title song is over, then one pass of the play loop (the play screen
// takes some seconds to come up); line 5 is the first after it.
const std::string header = "recording:1 clock:12:00:00\n";
const std::string intoTheGame =
    "# a game, and a step to the left in it\n"
    "25000+1 50-1\n"
    "8000+<left> 50-<left>\n";

// The play screen's score line: the game was entered.
bool showsThePlayScreen(const HeadlessRun& run) {
  return run.transcript().find(": Score: ") != std::string::npos;
}

struct Damage {
  const char* name;
  std::string recording;
  int line;
  std::string error;  // what standard error says after "line N: "
  bool played;        // the damage comes after the game was entered
};

void PrintTo(const Damage& damage, std::ostream* out) {
  *out << damage.name;
}

const std::string nul(1, '\0');

const Damage damages[] = {
    {"TruncatedEvent", header + intoTheGame + "12+\n", 5, "bad key event '12+'", true},
    {"UnknownKey", header + intoTheGame + "5+<foo>\n", 5, "bad key event '5+<foo>'", true},
    {"KeyOfTwoCharacters", header + intoTheGame + "5+ab\n", 5, "bad key event '5+ab'", true},
    {"BadHexKey", header + intoTheGame + "5+<00zz>\n", 5, "bad key event '5+<00zz>'", true},
    {"StepsNotANumber", header + intoTheGame + "1x+a\n", 5, "bad key event '1x+a'", true},
    {"StepsBeyondRange", header + intoTheGame + "99999999999999999999+a\n", 5,
     "bad key event '99999999999999999999+a'", true},
    {"NegativeSteps", header + intoTheGame + "-5+a\n", 5, "unknown word '-5+a'", true},
    {"NoSign", header + intoTheGame + "5*a\n", 5, "bad key event '5*a'", true},
    {"WordTooLong", header + intoTheGame + std::string(300, '9') + "+a\n", 5,
     "word too long '" + std::string(40, '9') + "'", true},
    {"NulBytesInAnEvent", header + intoTheGame + "5+a" + nul + nul + "\n", 5,
     "bad key event '5+a\\x00\\x00'", true},
    {"NulBytesAlone", header + intoTheGame + nul + nul + nul + "\n", 5,
     "unknown word '\\x00\\x00\\x00'", true},
    {"DamageAfterAnEventOnItsLine", header + "25000+1 50-1\n8000+<left> 50-<left> 5+<foo>\n", 3,
     "bad key event '5+<foo>'", true},
    {"NewerFormat", "recording:2 clock:12:00:00\n" + intoTheGame, 1,
     "a recording of format 2, newer than this Kopflos reads (1)", false},
    {"FormatZero", "recording:0 clock:12:00:00\n" + intoTheGame, 1,
     "bad recording format in 'recording:0'", false},
    {"FormatNotANumber", "recording:one clock:12:00:00\n" + intoTheGame, 1,
     "bad recording format in 'recording:one'", false},
    {"ClockPastMidnight", "recording:1 clock:25:00:00\n" + intoTheGame, 1,
     "clock wants HH:MM:SS.ss in 'clock:25:00:00'", false},
    {"ClockAfterAnEvent", header + intoTheGame + "clock:12:00:00\n", 5,
     "recording: and clock: stand only at the start of a script file", true},
    {"FormatAfterAnEvent", header + intoTheGame + "recording:1\n", 5,
     "recording: and clock: stand only at the start of a script file", true},
    {"EndNotANumber", header + intoTheGame + "end:abc\n", 5, "bad end in 'end:abc'", true},
    {"EndNegative", header + intoTheGame + "end:-1\n", 5, "bad end in 'end:-1'", true},
    {"EndInfinite", header + intoTheGame + "end:inf\n", 5, "bad end in 'end:inf'", true},
    {"EndEmpty", header + intoTheGame + "end:\n", 5, "bad end in 'end:'", true},
};

class DamagedRecording : public testing::TestWithParam<Damage> {
 protected:
  // The recording up to its damage, whole: the damaged replay must have played just this.
  static void SetUpTestSuite() {
    undamaged_ = new HeadlessRun(runHeadless(freshRunDirectory("undamaged"), header + intoTheGame));
  }
  static void TearDownTestSuite() {
    delete undamaged_;
    undamaged_ = nullptr;
  }

  static HeadlessRun* undamaged_;
};

HeadlessRun* DamagedRecording::undamaged_ = nullptr;

TEST_P(DamagedRecording, PlaysUpToTheDamageAndEndsWithStatusTwoAndItsLine) {
  const Damage& d = GetParam();
  ASSERT_EQ(undamaged_->exitStatus, 3) << undamaged_->standardError;
  ASSERT_TRUE(showsThePlayScreen(*undamaged_));

  const auto run = runHeadless(freshRunDirectory(std::string("damaged-") + d.name), d.recording);
  EXPECT_EQ(run.exitStatus, 2);
  const std::string expected = "line " + std::to_string(d.line) + ": " + d.error + "\n";
  EXPECT_TRUE(run.standardError.ends_with(expected))
      << "expected the line to end with: " << expected << "got: " << run.standardError;
  EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1)
      << run.standardError;

  // What was played is the start of the whole recording's session, and the game only if its
  // keys came before the damage.
  const std::string transcript = run.transcript();
  EXPECT_FALSE(transcript.empty());
  EXPECT_TRUE(undamaged_->transcript().starts_with(transcript))
      << "the damaged replay printed what the whole one did not";
  EXPECT_EQ(showsThePlayScreen(run), d.played);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedRecording, testing::ValuesIn(damages),
                         [](const testing::TestParamInfo<Damage>& damage) {
                           return std::string(damage.param.name);
                         });

TEST(WholeRecording, KeysThatEndTheProgramEndItsReplayWithStatusZero) {
  // Esc ends the game, x the results wait; n held long enough for the question's n read.
  const auto run = runHeadless(freshRunDirectory("whole-ended"), header + intoTheGame +
                                                                     "2000+<esc> 50-<esc>\n"
                                                                     "2000+x 50-x\n"
                                                                     "1000+n 1000-n\n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_EQ(run.standardError, "");
  EXPECT_NE(run.transcript().find(": Nochmal spielen (j/n)?"), std::string::npos);
}

TEST(WholeRecording, EndsWithStatusThreeAtItsEndWordAndPlaysNoFurther) {
  const auto runTo = [](const std::string& name, const std::string& recording) {
    return runHeadless(freshRunDirectory(name), recording);
  };
  // Both end during the intro, which prints as it scrolls: the later end has printed more.
  const auto early = runTo("end-early", header + "2000+<space> 50-<space>\nend:8\n");
  const auto late = runTo("end-late", header + "2000+<space> 50-<space>\nend:16\n");
  for (const HeadlessRun* run : {&early, &late}) {
    EXPECT_EQ(run->exitStatus, 3);
    EXPECT_EQ(run->standardError, "kopflos: the recorded session ended here\n");
  }
  EXPECT_LT(early.transcript().size(), late.transcript().size());
  EXPECT_TRUE(late.transcript().starts_with(early.transcript()));

  // An end after the game was entered: the replay gets there.
  const auto played = runTo("end-played", header + intoTheGame + "end:40\n");
  EXPECT_EQ(played.exitStatus, 3) << played.standardError;
  EXPECT_TRUE(showsThePlayScreen(played));
}

}  // namespace
