// The headless runner as a user meets it: options, scripts, exit statuses, shots and the spine.
#include <gtest/gtest.h>

#include "support/png_image.h"
#include "support/run_kopflos.h"

namespace {

using testing_support::freshRunDirectory;
using testing_support::runHeadless;

TEST(HeadlessRunner, BadOptionsAndScriptsEndWithStatusTwoAndOneLine) {
  const auto directory = freshRunDirectory("bad-input");
  const auto unknownOption = runHeadless(directory, "1", "--frobnicate");
  EXPECT_EQ(unknownOption.exitStatus, 2);
  EXPECT_EQ(unknownOption.standardError,
            "kopflos: unknown option '--frobnicate' (see kopflos --help)\n");
  const auto unknownWord = runHeadless(directory, "1 flip:3");
  EXPECT_EQ(unknownWord.exitStatus, 2);
  EXPECT_NE(unknownWord.standardError.find("flip:3"), std::string::npos);
  const auto badData = runHeadless(directory, "1", "--data /nonexistent/kopflos");
  EXPECT_EQ(badData.exitStatus, 2);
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
