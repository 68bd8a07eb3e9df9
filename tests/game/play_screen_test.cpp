// The play screen: the sprites as grabbed, the word-mark, the HUD texts and the street scene.
#include "game/play_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/text.h"
#include "play_fixture.h"

namespace {

using play_testing::PlayFixture;

// Width and height as a block's header holds them in the 16-colour mode.
std::pair<int, int> blockSize(const ImageBlock& block) {
  // The header keeps each size as two bytes, low byte first, so a width of 33 is stored as 33, 0
  // and reads back as 33 + 0 * 256. The block has to hold at least these four bytes, as nothing
  // here checks its length.
  return {block.bytes[0] | block.bytes[1] << 8, block.bytes[2] | block.bytes[3] << 8};
}

// Adds no setup of its own, so the sprites are not yet built when a test begins: a test that needs
// them calls buildSprites itself.
class PlayScreen : public PlayFixture {};

// The sizes count both edges of the grabbed rectangle. The crosshair's runs from (324, 118) to
// (356, 146), which gives 356 - 324 + 1 = 33 and 146 - 118 + 1 = 29.
TEST_F(PlayScreen, SpritesAreGrabbedFromRectanglesOfTheirExactSizes) {
  buildSprites();
  EXPECT_EQ(blockSize(gameState.targetSprite2), std::make_pair(23, 45));
  EXPECT_EQ(blockSize(gameState.targetSprite3), std::make_pair(21, 48));
  EXPECT_EQ(blockSize(gameState.targetSprite1), std::make_pair(42, 28));
  EXPECT_EQ(blockSize(gameState.crosshairSprite), std::make_pair(33, 29));
  // buildSprites also sets the starting position. It is not the block's corner: the top left lies
  // 16 to the left and 2 above, at (324, 118).
  EXPECT_EQ(gameState.crossX, 340);
  EXPECT_EQ(gameState.crossY, 120);
}

TEST_F(PlayScreen, OnlyTheCrosshairStaysOnScreenDrawnPlainly) {
  buildSprites();
  // Counts lit pixels, not lines drawn, so an overlap between two lines or a stray pixel would
  // both miss the total of 36 + 44 = 80.
  int redPixels = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint8_t colour = pixel(x, y);
      if (colour == 0) continue;
      EXPECT_EQ(colour, 4) << x << "," << y;
      EXPECT_TRUE(x >= 324 && x <= 356 && y >= 118 && y <= 146) << x << "," << y;
      ++redPixels;
    }
  }
  // Eight lines: four arms of 9 pixels upright, four bars of 11 across.
  EXPECT_EQ(redPixels, 4 * 9 + 4 * 11);
  // The arms: two pixels thick, with the open centre and the bar at Y + 10 and Y + 11.
  for (const auto& [x, y, colour] : {std::tuple{340, 118, 4},
                                     {341, 126, 4},
                                     {340, 127, 0},
                                     {341, 138, 4},
                                     {340, 146, 4},
                                     {346, 130, 4},
                                     {356, 131, 4},
                                     {334, 130, 4},
                                     {324, 131, 4},
                                     {335, 130, 0},
                                     {340, 130, 0}}) {
    EXPECT_EQ(pixel(x, y), colour) << x << "," << y;
  }
}

TEST_F(PlayScreen, FigureSpritesHoldTheirDrawings) {
  buildSprites();
  // The crosshair that buildSprites leaves must go first. The third figure covers x 300 to 341 and
  // y 100 to 127, which overlaps the crosshair's upper arm, and exclusive-or would mix the
  // colours. On black it shows the sprite's own colours.
  clearScreen();
  putImage(100, 100, gameState.targetSprite2, PutAction::exclusiveOr);
  putImage(200, 100, gameState.targetSprite3, PutAction::exclusiveOr);
  putImage(300, 100, gameState.targetSprite1, PutAction::exclusiveOr);
  // Each sprite's top left stands for its grab corner: (5, 7), (2, 4) and (13, 23).
  const struct {
    // Each place is the drawing position plus the offset within the sprite. The cap peak at (5,
    // 12), less the grab corner (5, 7), is offset (0, 5) and so is probed at (100, 105).
    int x, y, colour;
    const char* what;
  } probes[] = {
      {100 + 0, 100 + 5, 4, "cap peak at (5, 12)"},
      {100 + 22, 100 + 0, 4, "cap crown at (27, 7)"},
      {100 + 9, 100 + 16, 0, "mouth at (14, 23)"},
      {100 + 9, 100 + 8, 6, "face at (14, 15)"},
      {100 + 16, 100 + 26, 9, "filled body at (21, 33)"},
      {100 + 11, 100 + 44, 2, "foot at (16, 51)"},
      {200 + 10, 100 + 8, 6, "filled head at (12, 12)"},
      {200 + 10, 100 + 13, 0, "mouth at (12, 17)"},
      {200 + 10, 100 + 26, 15, "shirt line at (12, 30)"},
      {200 + 3, 100 + 30, 0, "arm at (5, 34)"},
      {200 + 7, 100 + 40, 14, "leg at (9, 44)"},
      {200 + 15, 100 + 47, 3, "shoe at (17, 51)"},
      {300 + 0, 100 + 12, 4, "mouth enters the grab at (13, 35)"},
      {300 + 3, 100 + 8, 0, "eye at (16, 31)"},
      {300 + 12, 100 + 0, 7, "ear tip at (25, 23)"},
      {300 + 25, 100 + 16, 7, "filled body at (38, 39)"},
      {300 + 41, 100 + 7, 7, "tail end at (54, 30)"},
      {300 + 32, 100 + 27, 7, "hind leg at (45, 50)"},
  };
  for (const auto& probe : probes) {
    EXPECT_EQ(pixel(probe.x, probe.y), probe.colour) << probe.what;
  }
}

TEST_F(PlayScreen, EveryBuildGivesTheSameSprites) {
  buildSprites();
  // The copy must be taken before the second build, which writes its sprites into the same global
  // state.
  const GameState first = gameState;
  // The next game builds them on its own cleared screen, over whatever the last game drew.
  fillBox(0, 0, 639, 479, 12);
  // Sprites are grabbed from the screen, so the fill's colour 12 has to be gone before the second
  // build starts.
  clearScreen();
  buildSprites();
  EXPECT_EQ(gameState.targetSprite1.bytes, first.targetSprite1.bytes);
  EXPECT_EQ(gameState.targetSprite2.bytes, first.targetSprite2.bytes);
  EXPECT_EQ(gameState.targetSprite3.bytes, first.targetSprite3.bytes);
  EXPECT_EQ(gameState.crosshairSprite.bytes, first.crosshairSprite.bytes);
}

TEST_F(PlayScreen, WordMarkIsThirtyNineLinesAndTwoUprightOsInMagentaWithinItsBox) {
  const auto lines = wordMarkLines();
  EXPECT_EQ(lines.size(), 39u);
  EXPECT_EQ(wordMarkOCentresX().size(), 2u);
  for (const WordMarkLine& line : lines) {
    for (const float x : {line.x1, line.x2}) EXPECT_TRUE(x >= 136 && x <= 436) << x;
    for (const float y : {line.y1, line.y2}) EXPECT_TRUE(y >= 10 && y <= 40) << y;
  }
  drawWordMark();
  // Each bound starts beyond the opposite edge, so the first lit pixel sets all four. With nothing
  // drawn they keep these values and the checks below fail.
  int left = 640, right = -1, top = 480, bottom = -1;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (pixel(x, y) == 0) continue;
      EXPECT_EQ(pixel(x, y), 5);
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, 136);
  EXPECT_EQ(right, 436);
  EXPECT_EQ(top, 10);
  EXPECT_EQ(bottom, 40);
  // The O's are 15 up and down and 7.5 across: their top and bottom on y 10 and 40.
  for (const float centreX : wordMarkOCentresX()) {
    // The centres lie on y 25, so 25 - 15 and 25 + 15 give the two lit rows. The cast drops any
    // fraction of the centre's x, and the dark pixel at y 25 shows that the O is not filled.
    EXPECT_EQ(pixel(static_cast<int>(centreX), 10), 5);
    EXPECT_EQ(pixel(static_cast<int>(centreX), 40), 5);
    EXPECT_EQ(pixel(static_cast<int>(centreX), 25), 0);
  }
}

TEST_F(PlayScreen, WordMarkLettersStandApart) {
  // Seven letters, each a run of lit columns with blank columns between: K O P F L O S.
  drawWordMark();
  int runs = 0;
  bool inRun = false;
  // Starts and ends six columns outside the word-mark's box of 136 to 436, so the first letter is
  // met coming from a blank column.
  for (int x = 130; x <= 442; ++x) {
    bool lit = false;
    for (int y = 10; y <= 40; ++y) lit = lit || pixel(x, y) != 0;
    // Only a step from blank to lit counts, so a letter many columns wide counts once. Two letters
    // that touched would merge into one run and give 6.
    if (lit && !inRun) ++runs;
    inRun = lit;
  }
  EXPECT_EQ(runs, 7);
}

TEST_F(PlayScreen, HudPrintsItsLabelsTheBoxCellByCellAndTheOpeningLine) {
  drawHud();
  const std::vector<std::string> printed = takePrinted();
  std::vector<std::string> expected = {"20,10,14: Score: 0",
                                       "20,56,14: Energie:", "20,64,14:  100 ", "20,69,14: %",
                                       "23,26,3: " + "Der kleine Kill-Computer rät:"_cp437};
  // The order is part of the check: top and bottom cells alternate column by column, 55 columns
  // and so 110 entries, and only then come the two side cells of row 25.
  for (int column = 13; column <= 67; ++column) {
    expected.push_back("24," + std::to_string(column) + ",3: \x04");
    expected.push_back("26," + std::to_string(column) + ",3: \x04");
  }
  expected.push_back("25,13,3: \x04");
  expected.push_back("25,67,3: \x04");
  expected.push_back("25,25,4: Dann mal ran an die Frikadellen!");
  EXPECT_EQ(printed, expected);
  // No line end scrolled: the box's corners are where they were printed, the last line end left
  // the cursor on row 26.
  EXPECT_NE(pixel(12 * 8 + 3, 23 * 16 + 8), 0);
  // Text cells are 8 by 16 pixels and counted from 1, so column 67 of row 26 starts at x 528, y
  // 400. The probe at (531, 408) falls near the middle of that cell.
  EXPECT_NE(pixel(66 * 8 + 3, 25 * 16 + 8), 0);
  EXPECT_EQ(textRow(), 26);
  EXPECT_EQ(textColumn(), 1);
}

TEST_F(PlayScreen, HudShowsFullEnergyWhateverTheStateHolds) {
  // A value other than 100 shows that the label is not taken from the state. Whoever starts a game
  // has to set the energy to 100 separately for the two to agree.
  gameState.energy = 30;
  drawHud();
  const auto printed = takePrinted();
  EXPECT_NE(std::find(printed.begin(), printed.end(), "20,64,14:  100 "), printed.end());
}

TEST_F(PlayScreen, StreetSceneDrawsEachPartInItsColour) {
  drawStreetScene();
  const struct {
    // The probes for colour 0 catch drawing that goes too far, which the lit ones would miss.
    // Tower stripes at 428 to 452 in steps of 6 make five, so a sixth would light x 458. The two
    // frames lie one pixel apart diagonally, which makes (72, 52) the first dark pixel inside
    // both.
    int x, y, colour;
    const char* what;
  } probes[] = {
      {90, 90, 15, "tall building roof and wall"},
      {128, 166, 15, "tall building right wall"},
      {200, 120, 15, "long building roof"},
      {310, 166, 15, "long building wall"},
      {440, 80, 15, "tower roof"},
      {460, 81, 15, "tower right wall"},
      {420, 166, 15, "tower left wall"},
      {400, 145, 7, "small grey building"},
      {419, 166, 7, "small grey building corner"},
      {409, 130, 1, "cross upright"},
      {413, 134, 1, "cross bar"},
      {72, 172, 7, "street upper edge"},
      {550, 199, 7, "street lower edge"},
      {510, 72, 7, "moon rim"},
      {511, 80, 7, "moon inside"},
      {75, 185, 7, "first dash"},
      {540, 185, 7, "last dash end"},
      {91, 185, 0, "gap after the first dash"},
      {540, 185, 7, "dash from 525"},
      {140, 155, 15, "first lower window"},
      {290, 161, 15, "last lower window"},
      {284, 136, 15, "last upper window"},
      {100, 150, 15, "last left window"},
      {119, 156, 15, "last right window"},
      {428, 90, 15, "first tower stripe"},
      {452, 158, 15, "last tower stripe"},
      {458, 120, 0, "no sixth stripe"},
      {70, 50, 6, "outer frame"},
      {551, 271, 6, "outer frame corner"},
      {552, 272, 6, "inner frame corner"},
      {71, 51, 6, "inner frame"},
      {72, 52, 0, "inside the frame"},
  };
  for (const auto& probe : probes) {
    EXPECT_EQ(pixel(probe.x, probe.y), probe.colour) << probe.what;
  }
}

TEST_F(PlayScreen, NothingOfTheHudOrStreetCrossesTheCrosshairsStart) {
  buildSprites();
  // Taken before the other drawing, this covers the whole sprite rectangle of 33 by 29 pixels, the
  // dark ones between the arms included, so a line passing through the open centre is noticed too.
  const std::vector<uint8_t> crosshairAlone = area(324, 118, 356, 146);
  drawHud();
  drawStreetScene();
  EXPECT_EQ(area(324, 118, 356, 146), crosshairAlone);
}

}  // namespace
