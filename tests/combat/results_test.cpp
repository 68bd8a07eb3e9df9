// The results screen: the rating of the score, the scrolling key prompt, the wait, and the replay
// question whose answers count only when taken by their own read.
#include "combat/results.h"

#include <gtest/gtest.h>

#include "combat/taunts.h"
#include "game/play_fixture.h"
#include "platform/program_end.h"
#include "platform/text.h"

namespace {

using play_testing::PlayFixture;

class Results : public PlayFixture {};

TEST_F(Results, TheScoreIsRatedByTheNumberOfKills) {
  const std::vector<std::string> heading = {"3,35,5:   RESUMEE", "4,34,5: *************",
                                            "10,22,2: Dein Punktestand: "};
  const struct {
    float score;
    std::vector<std::string> rest;
  } cases[] = {
      {-20,
       {"10,40,2: -20 ", "12,22,7: " + noKillRebuke(), "13,22,7: " + spareTheSheepRebuke(),
        "14,22,7: Mach was aus deinem Leben!", "29,1,7: " + "[Taste drücken]"_cp437}},
      {0,
       {"10,40,2:  0 ", "12,22,7: " + noKillRebuke(), "13,22,7: " + spareTheSheepRebuke(),
        "14,22,7: Mach was aus deinem Leben!", "29,1,7: " + "[Taste drücken]"_cp437}},
      {10,
       {"10,40,2:  10 ", "12,22,7: Das ist nur ", "12,34,7:  1 ", "12,37,7: " + " Tötung!"_cp437,
        "13,22,7: Das muss mehr werden!", "14,22,7: Waschlappen!",
        "29,1,7: " + "[Taste drücken]"_cp437}},
      {20,
       {"10,40,2:  20 ", "12,22,7: Das sind nur ", "12,35,7:  2 ", "12,38,7: " + " Tötungen!"_cp437,
        "13,22,7: Das muss besser werden!", "14,22,7: Oder willst du so weitermachen, wie bisher?",
        "29,1,7: " + "[Taste drücken]"_cp437}},
      // Between the ratings: none shows, and the prompt keeps the score's colour.
      {5, {"10,40,2:  5 ", "29,1,2: " + "[Taste drücken]"_cp437}},
  };
  for (const auto& c : cases) {
    gameState.score = c.score;
    takePrinted();
    printResults();
    std::vector<std::string> expected = heading;
    expected.insert(expected.end(), c.rest.begin(), c.rest.end());
    EXPECT_EQ(takePrinted(), expected) << c.score;
  }
}

TEST_F(Results, ThePromptsLineEndScrollsEverythingUpOneRow) {
  fillBox(0, 0, 639, 479, 9);  // the play screen is cleared first
  gameState.score = 20;
  printResults();
  const auto rowHasInk = [&](int row, int firstColumn, int lastColumn) {
    for (int y = (row - 1) * 16; y < row * 16; ++y) {
      for (int x = (firstColumn - 1) * 8; x < lastColumn * 8; ++x) {
        if (pixel(x, y) != 0) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(rowHasInk(2, 37, 43));  // RESUMEE, printed on row 3
  EXPECT_TRUE(rowHasInk(3, 34, 46));  // the underline, printed on row 4
  EXPECT_FALSE(rowHasInk(4, 1, 80));
  EXPECT_TRUE(rowHasInk(9, 22, 40));  // the score, printed on row 10
  EXPECT_FALSE(rowHasInk(10, 1, 80));
  EXPECT_TRUE(rowHasInk(13, 22, 64));  // the rating's last line, printed on row 14
  EXPECT_FALSE(rowHasInk(14, 1, 80));
  EXPECT_TRUE(rowHasInk(28, 1, 15));  // the prompt, printed on row 29
  EXPECT_FALSE(rowHasInk(29, 1, 80));
  EXPECT_FALSE(rowHasInk(30, 1, 80));
  EXPECT_EQ(textRow(), 29);
  EXPECT_EQ(textColumn(), 1);
}

TEST_F(Results, EachAnswerCountsOnlyWhenItsOwnReadTakesIt) {
  const struct {
    std::string keys;
    bool playAgain;
  } cases[] = {
      {"jx", true},          // "j" by the first read
      {"xJ", true},          // "J" by the second
      {"xxnx", false},       // "n" by the third
      {"xxxN", false},       // "N" by the fourth
      {"Jxxxjx", true},      // "J" by the first read is lost
      {"xjxxjx", true},      // "j" by the second is lost
      {"xxNxxxnx", false},   // "N" by the third is lost
      {"xxxnxxxN", false},   // "n" by the fourth is lost
      {"nxxxxJ", true},      // "n" by the first is lost, and so on
      {"abcdefghxJ", true},  // other keys are thrown away
  };
  for (const auto& c : cases) {
    host.typeText(c.keys);
    EXPECT_EQ(answerReplay(), c.playAgain) << c.keys;
    // Nothing is left over: the answer was taken by the last read of its pair, no sooner.
    EXPECT_TRUE(host.allTyped()) << c.keys;
    EXPECT_EQ(host.keysTyped, static_cast<int>(c.keys.size())) << c.keys;
    host.keysTyped = 0;
  }
}

TEST_F(Results, TheKeyThatEndsTheWaitIsTheFirstAnswerRead) {
  gameState.score = 10;
  host.typeText("jx");
  showResults();
  EXPECT_TRUE(host.allTyped());
  const auto printed = takePrinted();
  EXPECT_EQ(printed.back(), "12,15,10: Nochmal spielen (j/n)?");
  // The question stands alone on a cleared screen.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (y >= 11 * 16 && y < 12 * 16 && x >= 14 * 8 && x < 36 * 8) continue;
      ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
    }
  }
}

TEST_F(Results, AnNThatEndsTheWaitIsLostAndALaterOneEndsTheProgram) {
  // The fourth read of the pass that takes the "n" still reads a key of its own.
  host.typeText("nxnx");
  try {
    showResults();
    FAIL() << "showResults returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_TRUE(end.message.empty());
  }
  EXPECT_TRUE(host.allTyped());
}

TEST_F(Results, KeysWaitingBeforeTheWaitDoNotEndItButAreReadFirst) {
  // A key typed during the last shot's sounds is still in the buffer.
  machine.keyboard().press(90, *host::biosWordForCharacter('q'), 0);
  machine.keyboard().release(90);
  // The "j" that ends the wait is then taken by the second read and lost.
  host.typeText("jxxjx");
  EXPECT_NO_THROW(showResults());
  EXPECT_TRUE(host.allTyped());
}

}  // namespace
