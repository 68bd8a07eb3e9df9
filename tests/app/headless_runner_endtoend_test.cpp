// The headless runner as a user meets it: options, scripts, exit statuses, shots and the spine.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <chrono>

#include "support/png_image.h"
#include "support/run_kopflos.h"

namespace {

using testing_support::runHeadless;

// A fresh run directory of this process's own, so that the tests of two builds can run at once.
std::filesystem::path freshRunDirectory(const std::string& name) {
  return testing_support::freshRunDirectory(name + "-" +
                                            std::to_string(testing_support::currentProcessId()));
}

TEST(HeadlessRunner, BadOptionsAndScriptsEndWithStatusTwoAndOneLine) {
  const auto directory = freshRunDirectory("bad-input");
  const std::string cardError =
      "kopflos: --card wants PORT,DMA (a hexadecimal port 100-FF0 off the VGA's 3C0-3DF, a "
      "channel 0-7), not ";
  const std::string nuls = "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00";
  struct Case {
    std::string script;
    std::string options;  // after the runner's own, so a second --script wins; may redirect input
    std::string error;    // the one line on standard error, or the part of it after the path
  };
  std::vector<Case> cases = {
      {"1", "--frobnicate", "kopflos: unknown option '--frobnicate' (see kopflos --help)"},
      {"1", "--data /nonexistent/kopflos",
       "kopflos: data directory /nonexistent/kopflos not found"},
      {"1", "--clock 12:00:nan", "kopflos: --clock wants HH:MM:SS.ss, not '12:00:nan'"},
      {"1", "--clock 12:00:inf", "kopflos: --clock wants HH:MM:SS.ss, not '12:00:inf'"},
      {"1", "--clock 1:2", "kopflos: --clock wants HH:MM:SS.ss, not '1:2'"},
      {"1", "--clock ' 12:00:00'", "kopflos: --clock wants HH:MM:SS.ss, not ' 12:00:00'"},
      {"1", "--card 0x220,1", cardError + "'0x220,1'"},
      {"1", "--card ' 220,1'", cardError + "' 220,1'"},
      {"1", "--card 220,+1", cardError + "'220,+1'"},
      {"1", "--data ''", "kopflos: option --data has an empty value"},
      {"1", "--script ''", "kopflos: option --script has an empty value"},
      {"1", "--shots ''", "kopflos: option --shots has an empty value"},
      {"1", "--transcript ''", "kopflos: option --transcript has an empty value"},
      {"1", "--audio ''", "kopflos: option --audio has an empty value"},
      {"1", "--ports ''", "kopflos: option --ports has an empty value"},
      {"1 flip:3", "", "script.txt' line 1: unknown word 'flip:3'"},
      // A recording's clock is read as --clock is.
      {"recording:1 clock:1:2:3", "",
       "script.txt' line 1: clock wants HH:MM:SS.ss in 'clock:1:2:3'"},
      {"recording:1 clock:12:00:00.5", "",
       "script.txt' line 1: clock wants HH:MM:SS.ss in 'clock:12:00:00.5'"},
  };
#ifndef _WIN32
  // Endless, unreadable and folder inputs that only POSIX names.
  const std::vector<Case> posixInputs = {
      {"", "--script - </dev/zero",
       "kopflos: script line 1: word too long '" + nuls + nuls + nuls + nuls + "'"},
      {"", "--script /dev/zero",
       "kopflos: script '/dev/zero' line 1: word too long '" + nuls + nuls + nuls + nuls + "'"},
      {"", "--script - </", "kopflos: cannot read script from standard input: Is a directory"},
      {"", "--script /", "kopflos: cannot read script '/': Is a directory"},
      {"", "--script /proc/self/mem",
       "kopflos: cannot read script '/proc/self/mem': Input/output error"},
  };
  cases.insert(cases.end(), posixInputs.begin(), posixInputs.end());
#endif
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options + " " + c.script);
    const auto run = runHeadless(directory, c.script, c.options);
    EXPECT_EQ(run.exitStatus, 2);
    ASSERT_TRUE(run.standardError.ends_with(c.error + "\n")) << run.standardError;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1);
  }
}

TEST(HeadlessRunner, TimesTheClockCannotCountAndHoursOfHeldKeysEndAtOnceWithStatusTwo) {
  const auto directory = freshRunDirectory("endless-times");
  const struct {
    std::string script;
    std::string error;  // the one line on standard error, after the path
  } cases[] = {
      {"wait:9007199254740992 a",
       "line 1: a time the machine's clock cannot count (2^32 s or more) in "
       "'wait:9007199254740992'"},
      {"recording:1\n0+a end:9007199254740992\n",
       "line 2: a time the machine's clock cannot count (2^32 s or more) in "
       "'end:9007199254740992'"},
      // Each time is good, their sum is not.
      {"wait:4000000000 wait:4000000000 a",
       "kopflos: the machine's time would pass 2^32 s, more than its clock counts"},
      {"recording:1\n999999999999+a 1-a 999999999999+a 1-a 999999999999+a 1-a "
       "999999999999+a 1-a 999999999999+a 1-a\n",
       "line 2: a key event later than the machine's clock counts (2^32 s)"},
      // A key held through hours of the machine's time, each repeat a pass of the play loop.
      {"1 0+<up> end:100000",
       "line 1: a key held down longer than an hour (3600 s) of the machine's time, whose "
       "repeats would take the runner hours"},
      {"recording:1\n25000+1 50-1\n8000+<up>\n3600001-<up>\n",
       "line 4: a key held down longer than an hour (3600 s) of the machine's time, whose "
       "repeats would take the runner hours"},
      {"1 hold:<up>:100000",
       "line 1: a key held longer than an hour (3600 s) in 'hold:<up>:100000'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto started = std::chrono::steady_clock::now();
    const auto run = runHeadless(directory, c.script);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(run.standardError.ends_with(c.error + "\n")) << run.standardError;
    EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 1);
  }
}

#ifndef _WIN32
// The children's peak memory is POSIX's getrusage.
TEST(HeadlessRunner, ARecordingOfMillionsOfEventsAtOneMomentTakesLittleMemory) {
  if (KOPFLOS_SANITIZED) GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
  // Two million presses and releases of one moment, 16 MB: read whole, they took 200 MB.
  std::string recording = "recording:1 clock:12:00:00.00\n1+a ";
  for (int pair = 0; pair < 2'000'000; ++pair) recording += "0-a 0+a ";
  recording += "0-a\nend:20\n";
  const auto run = runHeadless(freshRunDirectory("one-moment"), recording);
  EXPECT_EQ(run.exitStatus, 3) << run.standardError;
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  EXPECT_LT(usage.ru_maxrss, 40 * 1024) << "kilobytes at most";
}
#endif

TEST(HeadlessRunner, AScriptFileIsReadOnlyAsFarAsTheProgramAsks) {
  const auto directory = freshRunDirectory("lazy-file");
  // The replay question makes four reads a pass: the N read by the fourth ends the program, so
  // nothing after it is ever read.
  const auto ended = runHeadless(directory, "1 <esc> x y z N\nbogus " + std::string(300, '\0'));
  EXPECT_EQ(ended.exitStatus, 0) << ended.standardError;
  EXPECT_EQ(ended.standardError, "");
  // A bad word the program reaches ends the run there, named by its line, after the game played
  // up to it.
  const auto reached = runHeadless(directory, "1 <esc> x\ny bogus n");
  EXPECT_EQ(reached.exitStatus, 2);
  EXPECT_TRUE(reached.standardError.ends_with("script.txt' line 2: unknown word 'bogus'\n"))
      << reached.standardError;
  EXPECT_EQ(reached.transcriptLines().back(), "12,15,10: Nochmal spielen (j/n)?");
}

TEST(HeadlessRunner, AScriptThatRunsOutWhileTheProgramWaitsEndsWithStatusThree) {
  const auto run = runHeadless(freshRunDirectory("ran-out"), "");
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_NE(run.standardError.find("script ran out"), std::string::npos);
}

TEST(HeadlessRunner, AWholeGameEndsAtThePromptWithStatusZero) {
  // Title wait ended by 1, which the chooser reads; Esc ends the game; x ends the results wait and
  // is read by the "j" test, y by the "J" test, so n meets the "n" test and ends the program.
  const auto run = runHeadless(freshRunDirectory("spine"), "1 shot:play <esc> x y n");
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  const auto play = testing_support::readIndexedPng(run.shot("play").string());
  EXPECT_EQ(play.width, 640);  // every game is played on the 640x480 screen
  EXPECT_EQ(play.height, 480);
  EXPECT_EQ(play.palette.size(), 16u * 3);
}

TEST(HeadlessRunner, EveryRunOfAScriptIsTheSame) {
  const std::string script = "1 <right> <right> <space> <esc> j z 1 shot:second <esc> x y n";
  const auto first = runHeadless(freshRunDirectory("same-1"), script);
  const auto second = runHeadless(freshRunDirectory("same-2"), script);
  EXPECT_EQ(first.exitStatus, 0) << first.standardError;
  EXPECT_EQ(second.exitStatus, 0);
  EXPECT_EQ(first.transcript(), second.transcript());
  EXPECT_EQ(first.ports(), second.ports());
  EXPECT_EQ(testing_support::HeadlessRun::readFile(first.shot("second")),
            testing_support::HeadlessRun::readFile(second.shot("second")));
}

}  // namespace
