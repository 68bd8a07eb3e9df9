// Whole runs of the built program, headless: the play screen as shot, the transcript of a game,
// a second game and held keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/png_image.h"
#include "support/run_kopflos.h"

namespace {

namespace fs = std::filesystem;
using testing_support::freshRunDirectory;
using testing_support::readIndexedPng;
using testing_support::runHeadless;

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Each run gets a directory of this process's own, so that test programs of several builds can
// run side by side; it is removed when the test is over.
class PlayHeadless : public ::testing::Test {
 protected:
  fs::path runDirectory(const std::string& name) {
    directories_.push_back(
        freshRunDirectory(name + "-" + std::to_string(testing_support::currentProcessId())));
    return directories_.back();
  }
  void TearDown() override {
    for (const fs::path& directory : directories_) fs::remove_all(directory);
  }

 private:
  std::vector<fs::path> directories_;
};

TEST_F(PlayHeadless, AGameEndedByEscAtOnceShowsThePlayScreenAndRatesNothing) {
  const auto run = runHeadless(runDirectory("play-esc"), "1 shot:play <esc> a b n");
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const auto lines = run.transcriptLines();
  for (const char* line :
       {"20,10,14: Score: 0", "20,56,14: Energie:", "20,64,14:  100 ", "20,69,14: %",
        "23,26,3: Der kleine Kill-Computer rät:", "24,13,3: ♦", "26,67,3: ♦", "25,67,3: ♦",
        "25,25,4: Dann mal ran an die Frikadellen!", "3,35,5:   RESUMEE", "10,40,2:  0 ",
        "14,22,7: Mach was aus deinem Leben!", "29,1,7: [Taste drücken]"}) {
    EXPECT_TRUE(contains(lines, line)) << line;
  }
  EXPECT_EQ(lines.back(), "12,15,10: Nochmal spielen (j/n)?");

  const auto image = readIndexedPng(run.shot("play").string());
  ASSERT_EQ(image.width, 640);
  // The word-mark in magenta, the crosshair in red at its start, the double brown frame.
  int wordMarkPixels = 0;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (image.at(x, y) == 0) continue;
      EXPECT_EQ(image.at(x, y), 5) << x << "," << y;
      EXPECT_TRUE(x >= 136 && x <= 436 && y >= 10 && y <= 40) << x << "," << y;
      ++wordMarkPixels;
    }
  }
  EXPECT_GT(wordMarkPixels, 300);
  EXPECT_EQ(image.at(340, 118), 4);
  EXPECT_EQ(image.at(356, 131), 4);
  EXPECT_EQ(image.at(70, 50), 6);
  EXPECT_EQ(image.at(552, 272), 6);
}

TEST_F(PlayHeadless, ASecondGameBeginsOnTheSameFreshScreen) {
  const auto run = runHeadless(runDirectory("play-again"),
                               "1 shot:first <right> <space> <down> <space> <left> <esc> j x "
                               "1 shot:second <esc> a b n");
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const auto first = readIndexedPng(run.shot("first").string());
  const auto second = readIndexedPng(run.shot("second").string());
  ASSERT_EQ(first.width, 640);
  EXPECT_EQ(first.pixels, second.pixels);
  const auto lines = run.transcriptLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "20,10,14: Score: 0"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "12,15,10: Nochmal spielen (j/n)?"), 2);
  // Two shots: each prints its taunt line or none, and never a score unless it hit.
  EXPECT_EQ(lines.back(), "12,15,10: Nochmal spielen (j/n)?");
}

TEST_F(PlayHeadless, AHeldCursorKeyMovesTheCrosshairToTheClampAndNoFurther) {
  const auto run =
      runHeadless(runDirectory("play-hold"),
                  "1 hold:<right>:4 wait:5 shot:right hold:<up>:4 wait:5 shot:corner <esc> a b n");
  ASSERT_EQ(run.exitStatus, 0) << run.standardError;
  const auto right = readIndexedPng(run.shot("right").string());
  const auto corner = readIndexedPng(run.shot("corner").string());
  ASSERT_EQ(right.width, 640);
  // The crosshair's upper arm at x 532 and 533 from y - 2, and nothing red at the start.
  EXPECT_EQ(right.at(532, 118), 4);
  EXPECT_EQ(right.at(533, 124), 4);
  EXPECT_EQ(right.at(340, 118), 0);
  EXPECT_EQ(corner.at(532, 53), 4);
  EXPECT_EQ(corner.at(548, 65), 4);  // the right bar at Y + 10
}

TEST_F(PlayHeadless, AWaitOfYearsInThePlayLoopCostsNoMoreThanAShortOne) {
  // The play loop waits for its key with nothing but empty reads, so the three years pass in
  // one step; polled through they would take the run many minutes, past the runner's time-out.
  for (const bool fromStandardInput : {false, true}) {
    SCOPED_TRACE(fromStandardInput ? "standard input" : "file");
    const fs::path directory = runDirectory(fromStandardInput ? "long-wait-stdin" : "long-wait");
    const std::string options =
        fromStandardInput ? "--script - <'" + (directory / "script.txt").string() + "'" : "";
    const auto run =
        runHeadless(directory, "1 <right> wait:100000000 shot:later <left> <esc> x y n", options);
    ASSERT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.transcriptLines().back(), "12,15,10: Nochmal spielen (j/n)?");
    EXPECT_EQ(readIndexedPng(run.shot("later").string()).width, 640);
  }
}

TEST_F(PlayHeadless, FloodsOfKeysInPlayAndAtTheQuestionAreHarmless) {
  // Keys outside the table, then the space bar held through the shots' sounds (its repeats pile
  // up in the buffer and are thrown away), then keys the replay question does not take.
  std::string script = "1 ";
  for (int i = 0; i < 40; ++i) script += "q <enter> 5 0 z ";
  script += "hold:<space>:3 wait:4 shot:after <esc> ";
  for (int i = 0; i < 10; ++i) script += "<space> <esc> <up> <down> ";
  script += "a b n x";
  const auto run = runHeadless(runDirectory("play-flood"), script);
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  const auto image = readIndexedPng(run.shot("after").string());
  ASSERT_EQ(image.width, 640);
  EXPECT_EQ(image.at(340, 118), 4);  // the crosshair never moved
  EXPECT_EQ(run.transcriptLines().back(), "12,15,10: Nochmal spielen (j/n)?");
}

}  // namespace
