// The shot: hit bounds per kind, the hit effects, the taunt table, return fire and the end of a
// game when the energy is gone.
#include "combat/fire_shot.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "combat/taunts.h"
#include "game/main_program.h"
#include "game/play_fixture.h"
#include "game/play_screen.h"
#include "platform/text.h"

namespace {

using play_testing::PlayFixture;

class FireShot : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    buildSprites();
    clearScreen();
    gameState.energy = 100;
    gameState.score = 0;
    gameState.targetX = 200;
    gameState.targetY = 100;
    gameState.targetAge = 4;
    gameState.frameRoll = 1000;  // shows no taunt
    takePrinted();
  }

  const ImageBlock& sprite(float kind) {
    if (kind == 1) return gameState.targetSprite1;
    if (kind == 2) return gameState.targetSprite2;
    return gameState.targetSprite3;
  }
  bool printedLine(const std::string& line) {
    const auto printed = takePrinted();
    return std::find(printed.begin(), printed.end(), line) != printed.end();
  }
};

TEST_F(FireShot, HitBoundsAreStrictForEachKind) {
  const struct {
    float kind;
    float dx, dy;
    bool hit;
  } cases[] = {
      {2, 0, 0, false},    {2, 1, 0, true},    {2, 19, 0, true},  {2, 20, 0, false},
      {2, 10, -15, false}, {2, 10, -14, true}, {2, 10, 29, true}, {2, 10, 30, false},
      {3, 0, 0, false},    {3, 1, 0, true},    {3, 19, 0, true},  {3, 20, 0, false},
      {3, 10, -15, false}, {3, 10, -14, true}, {3, 10, 29, true}, {3, 10, 30, false},
      {1, 0, 0, false},    {1, 1, 0, true},    {1, 33, 0, true},  {1, 34, 0, false},
      {1, 10, -15, false}, {1, 10, -14, true}, {1, 10, 29, true}, {1, 10, 30, false},
      {4, 10, 0, false},   {4, 1, -14, false},
  };
  for (const auto& c : cases) {
    gameState.targetKind = c.kind;
    gameState.crossX = gameState.targetX + c.dx;
    gameState.crossY = gameState.targetY + c.dy;
    EXPECT_EQ(crosshairOnFigure(c.kind), c.hit) << c.kind << " " << c.dx << " " << c.dy;
    // Only the figure's own kind is tested against it.
    for (const float other : {1.0f, 2.0f, 3.0f, 4.0f}) {
      if (other != c.kind) {
        EXPECT_FALSE(crosshairOnFigure(other));
      }
    }
  }
}

TEST_F(FireShot, APersonHitScoresErasesTheFigureAndReprintsTheScore) {
  for (const float kind : {2.0f, 3.0f}) {
    clearScreen();
    gameState.targetKind = kind;
    gameState.targetAge = 4;
    gameState.crossX = 210;
    gameState.crossY = 110;
    putImage(200, 100, sprite(kind), PutAction::exclusiveOr);
    const float scoreBefore = gameState.score;
    primeRandom(0, 0.3f);  // a roll of 1: no return fire
    fireShot();
    EXPECT_EQ(gameState.score, scoreBefore + 10);
    EXPECT_EQ(gameState.targetAge, 0);
    EXPECT_EQ(area(200, 100, 242, 147), std::vector<uint8_t>(43 * 48, 0));
    const auto printed = takePrinted();
    EXPECT_EQ(printed.front(), "20,16,14: " + formatNumber(scoreBefore + 10));
    EXPECT_EQ(gameState.returnFireRoll, 1);  // the roll still follows a person hit
  }
}

TEST_F(FireShot, ASheepHitCostsTenScoldsAndEndsTheShot) {
  gameState.targetKind = 1;
  gameState.crossX = 220;
  gameState.crossY = 100;
  gameState.frameRoll = 500;  // would taunt
  gameState.returnFireRoll = 2;
  putImage(200, 100, gameState.targetSprite1, PutAction::exclusiveOr);
  primeRandom(0.9f, 1);  // would fire back
  fireShot();
  EXPECT_EQ(gameState.score, -10);
  EXPECT_EQ(gameState.targetAge, 0);
  EXPECT_EQ(gameState.returnFireRoll, 2);
  EXPECT_EQ(gameState.energy, 100);
  EXPECT_EQ(area(200, 100, 241, 127), std::vector<uint8_t>(42 * 28, 0));
  EXPECT_EQ(takePrinted(), (std::vector<std::string>{"20,16,14: -10 ", "25,14,4: " + sheepLine()}));
}

TEST_F(FireShot, AHitOnAFigureNeverDrawnDrawsItAndItStays) {
  gameState.targetKind = 3;
  gameState.crossX = 205;
  gameState.crossY = 90;
  primeRandom(0, 0.5f);
  fireShot();
  EXPECT_EQ(gameState.score, 10);
  const std::vector<uint8_t> shown = area(200, 100, 220, 147);
  clearScreen();
  putImage(200, 100, gameState.targetSprite3, PutAction::exclusiveOr);
  EXPECT_EQ(shown, area(200, 100, 220, 147));
  EXPECT_NE(shown, std::vector<uint8_t>(shown.size(), 0));
}

TEST_F(FireShot, TauntsFollowTheRollWithStrictBounds) {
  const std::string noLine;
  const std::string lines[] = {
      tauntLine(1),    tauntLine(1500), tauntLine(2500), tauntLine(3500),
      tauntLine(4500), tauntLine(5500), tauntLine(6200),
  };
  const struct {
    float roll;
    int line;  // index in lines, or -1 for none
  } cases[] = {
      {1, 0},     {999, 0},   {1000, -1}, {1001, 1},  {1999, 1},  {2000, -1}, {2001, 2},  {2999, 2},
      {3000, -1}, {3001, 3},  {3999, 3},  {4000, -1}, {4001, 4},  {4999, 4},  {5000, -1}, {5001, 5},
      {5999, 5},  {6000, -1}, {6001, 6},  {6449, 6},  {6450, -1}, {7000, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tauntLine(c.roll), c.line < 0 ? noLine : lines[c.line]) << c.roll;
  }
  EXPECT_EQ(lines[0], "       Sie haben nie an deine Stärke geglaubt       "_cp437);
  EXPECT_EQ(lines[5], "             Wie wär's mit einem Bier?              "_cp437);
  EXPECT_EQ(lines[6], "    Im Kindergarten nannte er dich einen Hammel     "_cp437);
}

TEST_F(FireShot, OpenTextsKeepTheirLengthsAndLayout) {
  for (const float roll : {1.0f, 1500.0f, 2500.0f, 3500.0f, 4500.0f, 5500.0f, 6200.0f}) {
    const std::string line = tauntLine(roll);
    ASSERT_EQ(line.size(), 52u) << roll;
    // The words centred: the blanks on the left and right differ by at most one, the odd one
    // on the right.
    const size_t left = line.find_first_not_of(' ');
    const size_t right = line.size() - 1 - line.find_last_not_of(' ');
    EXPECT_GE(left, 1u) << roll;
    EXPECT_TRUE(right == left || right == left + 1) << roll;
  }
  const std::string sheep = sheepLine();
  EXPECT_EQ(sheep.size(), 52u);
  EXPECT_EQ(sheep[0], ' ');
  EXPECT_EQ(sheep.back(), '?');
  EXPECT_EQ(sheep.find_first_of("abcdefghijklmnopqrstuvwxyz\x81\x84\x94"), std::string::npos);
  EXPECT_EQ(returnFireLine().size(), 51u);
  EXPECT_EQ(noKillRebuke().size(), 46u);
  EXPECT_EQ(spareTheSheepRebuke().size(), 58u);
  EXPECT_NE(spareTheSheepRebuke().find("Schafe"), std::string::npos);
}

TEST_F(FireShot, AMissShowsTheTauntOrLeavesTheBoxAsItWas) {
  gameState.targetKind = 2;
  gameState.crossX = 400;
  gameState.crossY = 200;
  gameState.frameRoll = 2500;
  primeRandom(0, 0.5f);
  fireShot();
  EXPECT_EQ(takePrinted(), std::vector<std::string>{"25,14,4: " + tauntLine(2500)});
  EXPECT_EQ(gameState.score, 0);

  gameState.frameRoll = 3000;
  primeRandom(0, 0.5f);
  fireShot();
  EXPECT_TRUE(takePrinted().empty());
}

TEST_F(FireShot, AnEmptySpellIsAlwaysMissedAndAnsweredByTheRoll) {
  gameState.targetKind = 4;
  gameState.crossX = 201;
  gameState.crossY = 100;
  gameState.frameRoll = 100;
  gameState.returnFireRoll = 0;
  primeRandom(0.4f, 0.6f);
  fireShot();
  EXPECT_EQ(gameState.score, 0);
  EXPECT_EQ(gameState.returnFireRoll, 2);
  EXPECT_EQ(takePrinted(), std::vector<std::string>{"25,14,4: " + tauntLine(100)});
}

TEST_F(FireShot, ReturnFireCostsTenAndReprintsTheEnergyBesideThePercentSign) {
  gameState.targetKind = 4;
  gameState.frameRoll = 6450;  // no taunt
  primeRandom(0.7f, 1);
  fireShot();
  EXPECT_EQ(gameState.returnFireRoll, 3);
  EXPECT_EQ(gameState.energy, 90);
  EXPECT_EQ(takePrinted(), (std::vector<std::string>{"25,14,14: " + returnFireLine(),
                                                     "20,64,14:  ", "20,65,14:  90 "}));
}

TEST_F(FireShot, TheTenthReturnFireEndsTheGameAtOnce) {
  gameState.targetKind = 4;
  gameState.frameRoll = 6450;
  for (int shot = 1; shot <= 9; ++shot) {
    primeRandom(0.7f, 1);
    ASSERT_NO_THROW(fireShot()) << shot;
  }
  EXPECT_EQ(gameState.energy, 10);
  primeRandom(0.7f, 1);
  EXPECT_THROW(fireShot(), GameOver);
  EXPECT_EQ(gameState.energy, 0);
  const auto printed = takePrinted();
  EXPECT_EQ(printed.back(), "20,65,14:  0 ");
}

}  // namespace

namespace {

// The length of the sample data of a WAV file in `directory`, from its "data" chunk.
uint64_t sampleBytesOf(const std::filesystem::path& file) {
  const std::string bytes = testing_support::HeadlessRun::readFile(file);
  const auto word = [&](size_t at) {
    return static_cast<uint64_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
  };
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + ((word(at + 4) + 1) & ~uint64_t{1})) {
    if (bytes.compare(at, 4, "data") == 0) return word(at + 4);
  }
  return 0;
}

TEST_F(FireShot, EveryShotSoundsAndAHitSoundsAgain) {
  const uint64_t shot = sampleBytesOf(dataDirectory / "schuss.wav");
  const uint64_t personHit = sampleBytesOf(dataDirectory / "dat2.wav");
  const uint64_t sheepHit = sampleBytesOf(dataDirectory / "dat3.wav");
  const struct {
    float kind;
    float crossX;
    std::vector<uint64_t> sounds;
  } cases[] = {
      {2, 210, {shot, personHit}},
      {3, 210, {shot, personHit}},
      {1, 210, {shot, sheepHit}},
      {2, 400, {shot}},
      {4, 210, {shot}},
  };
  for (const auto& c : cases) {
    host.soundBytes.clear();
    gameState.targetKind = c.kind;
    gameState.crossX = c.crossX;
    gameState.crossY = 110;
    primeRandom(0, 0.3f);
    fireShot();
    EXPECT_EQ(host.soundBytes, c.sounds) << c.kind << " " << c.crossX;
  }
}

}  // namespace
