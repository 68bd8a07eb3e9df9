// Whole runs of the program up to the menu's pages: the intro, the title picture and the pages
// as the headless runner records them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pcx_decoder.h"
#include "support/png_image.h"
#include "support/run_kopflos.h"

namespace {

using testing_support::freshRunDirectory;
using testing_support::readIndexedPng;
using testing_support::runHeadless;

// A transcript line "row,column,colour: text" taken apart.
struct TranscriptLine {
  std::string place;  // "row,column,colour"
  std::string text;
};

std::vector<TranscriptLine> parsed(const std::vector<std::string>& lines) {
  std::vector<TranscriptLine> result;
  for (const std::string& line : lines) {
    const size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    result.push_back({line.substr(0, colon), line.substr(colon + 2)});
  }
  return result;
}

TEST(StartUpRun, TheIntroTheTitleAndTheCreditsInTheIntrosLastColour) {
  // The title wait is ended by "a", which the 1 test reads; "b" meets the 2 test, "3" the 3 test.
  const auto run =
      runHeadless(freshRunDirectory("screens-credits"), "shot:title a b 3 shot:credits");
  ASSERT_EQ(run.exitStatus, 3) << run.standardError;
  const std::vector<TranscriptLine> lines = parsed(run.transcriptLines());

  // Every intro character is printed in the staging cell, each line 1,064 times.
  std::string firstPass;
  size_t introPrints = 0;
  while (introPrints < lines.size() && lines[introPrints].place.rfind("2,1,", 0) == 0) {
    if (introPrints < 28) firstPass += lines[introPrints].text;
    ++introPrints;
  }
  EXPECT_EQ(firstPass, "Die Hölle ist gleich nebenan");
  EXPECT_EQ(introPrints, (28u + 22 + 26 + 35) * 1064);
  ASSERT_GT(introPrints, 0u);
  EXPECT_EQ(lines[0].place, "2,1,31");
  EXPECT_EQ(lines[introPrints - 1].place, "2,1,16");
  EXPECT_EQ(lines[introPrints - 1].text, "h");

  // The title picture stands complete while the title waits; its song was played.
  const auto title = readIndexedPng(run.shot("title").string());
  const auto dat1 = testing_support::readGamePicture(run.directory / "dat1.pcx");
  ASSERT_EQ(dat1.problem, "");
  EXPECT_TRUE(title.pixels == dat1.pixels);
  EXPECT_TRUE(std::filesystem::exists(run.audio(1)));

  const std::vector<TranscriptLine> credits(
      lines.begin() + static_cast<std::ptrdiff_t>(introPrints), lines.end());
  ASSERT_EQ(credits.size(), 12u);
  EXPECT_EQ(credits.front().place, "1,1,16");
  EXPECT_EQ(credits.front().text, "               CREDITS");
  EXPECT_EQ(credits.back().place, "23,1,16");
  EXPECT_EQ(credits.back().text, "[Taste drücken]");
  const auto shot = readIndexedPng(run.shot("credits").string());
  EXPECT_EQ(shot.width, 320);
  EXPECT_EQ(shot.height, 200);
}

TEST(StartUpRun, TheStoryThenTheControlsInLightBlueOnTheLargeScreen) {
  const auto run =
      runHeadless(freshRunDirectory("screens-story"), "a 2 shot:story q shot:controls");
  ASSERT_EQ(run.exitStatus, 3) << run.standardError;
  // The pages' rows, without the intro's one-character prints in the staging cell.
  std::vector<TranscriptLine> pages;
  for (const TranscriptLine& line : parsed(run.transcriptLines())) {
    if (line.place.rfind("2,1,", 0) != 0 || line.text.size() > 3) pages.push_back(line);
  }
  ASSERT_EQ(pages.size(), 18u + 14u);
  EXPECT_EQ(pages[0].place, "1,1,9");
  EXPECT_EQ(pages[0].text, "                                   Story");
  EXPECT_EQ(pages[17].place, "28,1,9");
  EXPECT_EQ(pages[18].text, "                                  Bedienung");
  EXPECT_EQ(pages.back().place, "28,1,9");
  for (const char* name : {"story", "controls"}) {
    const auto shot = readIndexedPng(run.shot(name).string());
    EXPECT_EQ(shot.width, 640) << name;
    EXPECT_EQ(shot.height, 480) << name;
  }
}

TEST(StartUpRun, AOneThatEndsTheCreditsPageStartsTheGame) {
  const auto run = runHeadless(freshRunDirectory("screens-start"), "a b 3 1 shot:play");
  ASSERT_EQ(run.exitStatus, 3) << run.standardError;
  const auto play = readIndexedPng(run.shot("play").string());
  EXPECT_EQ(play.width, 640);
  EXPECT_EQ(play.height, 480);
}

}  // namespace
