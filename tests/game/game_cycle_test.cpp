// Whole games inside the test: every game starts afresh at the menu, whatever the last one left.
#include <gtest/gtest.h>

#include "combat/results.h"
#include "game/main_program.h"
#include "game/play_screen.h"
#include "play_fixture.h"

namespace {

using play_testing::PlayFixture;

class GameCycle : public PlayFixture {
 protected:
  // The play screen as a game starts it, built straight from its three procedures.
  std::vector<uint8_t> freshPlayScreen() {
    const GameState kept = gameState;
    setScreenMode(12);
    clearScreen();
    buildSprites();
    drawHud();
    drawStreetScene();
    std::vector<uint8_t> pixels = screen();
    gameState = kept;
    return pixels;
  }
};

TEST_F(GameCycle, ASecondGameStartsWithFullEnergyNoScoreAndAFreshScreen) {
  const std::vector<uint8_t> fresh = freshPlayScreen();
  // The first game: the menu's "1", moves, shots, then Esc and "j" for another.
  host.type(*host::biosWordForCharacter('1'));
  for (const uint16_t key : {host::keyRight, host::keyRight, host::keyDown, host::keySpace,
                             host::keyUp, host::keySpace, host::keyEsc}) {
    host.type(key);
  }
  newGame();
  gameState.score = 40;  // as if the game had gone well, and the energy low
  gameState.energy = 30;
  host.typeText("jx");
  showResults();

  host.type(*host::biosWordForCharacter('1'));
  host.type(host::keyEsc);
  takePrinted();
  newGame();
  EXPECT_EQ(gameState.energy, 100);
  EXPECT_EQ(gameState.score, 0);
  EXPECT_EQ(gameState.crossX, 340);
  EXPECT_EQ(gameState.crossY, 120);
  EXPECT_EQ(gameState.targetAge, 1);  // the first pass placed a figure, Esc showed none
  EXPECT_EQ(screen(), fresh);
  const auto printed = takePrinted();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "20,10,14: Score: 0"), 1);
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "20,64,14:  100 "), 1);
  EXPECT_TRUE(host.allTyped());
}

TEST_F(GameCycle, EscInTheFirstPassRatesAScoreOfNothing) {
  host.type(*host::biosWordForCharacter('1'));
  host.type(host::keyEsc);
  newGame();
  takePrinted();
  printResults();
  const auto printed = takePrinted();
  ASSERT_GE(printed.size(), 5u);
  EXPECT_EQ(printed[3], "10,40,2:  0 ");
  EXPECT_EQ(printed[4].substr(0, 9), "12,22,7: ");
}

}  // namespace
