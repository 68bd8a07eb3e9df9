// The play loop: the keyboard flush, the key table, the figure's placing, the crosshair's moves and
// clamps, and the figure rules.
#include "game/play_loop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/play_screen.h"
#include "play_fixture.h"

namespace {

using play_testing::PlayFixture;
using namespace std::string_literals;

class PlayLoop : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    buildSprites();
    clearScreen();
    gameState.energy = 100;
  }

  // The crosshair drawn at the state's position, as the play loop leaves it.
  void showCrosshair() {
    putImage(gameState.crossX - 16, gameState.crossY - 2, gameState.crosshairSprite,
             PutAction::exclusiveOr);
  }
  // A key put straight into the BIOS buffer, as if typed while a pass was at work.
  void typeIntoBuffer(uint16_t biosWord) {
    machine.keyboard().press(100 + bufferedKeys, biosWord, host.nowSeconds);
    machine.keyboard().release(100 + bufferedKeys++);
  }
  int bufferedKeys = 0;
};

TEST_F(PlayLoop, FlushKeyboardSetsTheBufferHeadToItsTail) {
  for (int i = 0; i < 5; ++i) typeIntoBuffer(host::keyUp);
  ASSERT_NE(peekByte(0x40, 0x1A), peekByte(0x40, 0x1C));
  flushKeyboard();
  EXPECT_EQ(peekByte(0x40, 0x1A), peekByte(0x40, 0x1C));
  EXPECT_EQ(peekByte(0x40, 0x1B), peekByte(0x40, 0x1D));
  EXPECT_TRUE(machine.keyboard().empty());
}

TEST_F(PlayLoop, WaitKeyReadsUntilAKeyComesAndReturnsItUnchanged) {
  host.type(host::keyLeft);
  host.type(0x0231);
  EXPECT_EQ(waitKey(), "\0K"s);
  EXPECT_EQ(waitKey(), "1");
  EXPECT_THROW(waitKey(), host::Stop);  // nothing more typed: it goes on waiting
}

TEST_F(PlayLoop, KeysMapToActionsByTheTable) {
  const struct {
    std::string key;
    KeyAction action;
  } cases[] = {
      {"\0H"s, KeyAction::up},    {"8", KeyAction::up},      {"\0P"s, KeyAction::down},
      {"2", KeyAction::down},     {"\0K"s, KeyAction::left}, {"4", KeyAction::left},
      {"\0M"s, KeyAction::right}, {"6", KeyAction::right},   {"\x1b", KeyAction::endGame},
      {" ", KeyAction::fire},     {"\r", KeyAction::none},   {"5", KeyAction::none},
      {"h", KeyAction::none},     {"H", KeyAction::none},    {"\0G"s, KeyAction::none},
      {"\0"s, KeyAction::none},   {"88", KeyAction::none},
  };
  for (const auto& c : cases) EXPECT_EQ(actionOfKey(c.key), c.action) << c.key;
}

TEST_F(PlayLoop, SpawnFigureDrawsXThenYThenKind) {
  platformState().randomState = 4242;
  const float first = randomUnit(), second = randomUnit(), third = randomUnit();
  platformState().randomState = 4242;
  spawnFigure();
  EXPECT_EQ(gameState.targetX, std::floor(first * 440.0f) + 90);
  EXPECT_EQ(gameState.targetY, std::floor(second * 190.0f) + 50);
  EXPECT_EQ(gameState.targetKind, std::floor(third * 4.0f) + 1);
}

TEST_F(PlayLoop, PlacedFiguresStayInsideTheStreet) {
  for (uint32_t state = 0; state < (1u << 24); state += 4099) {
    platformState().randomState = state;
    spawnFigure();
    rollFrame();
    ASSERT_TRUE(gameState.targetX >= 90 && gameState.targetX <= 529);
    ASSERT_TRUE(gameState.targetY >= 50 && gameState.targetY <= 239);
    ASSERT_TRUE(gameState.targetKind >= 1 && gameState.targetKind <= 4);
    ASSERT_EQ(gameState.targetKind, std::floor(gameState.targetKind));
    ASSERT_TRUE(gameState.frameRoll >= 1 && gameState.frameRoll <= 6450);
  }
}

TEST_F(PlayLoop, MovesStepFifteenAndClampAtAllFourEdges) {
  const struct {
    float x, y;
    KeyAction move;
    float wantX, wantY;
  } cases[] = {
      {340, 70, KeyAction::up, 340, 55},
      {340, 69, KeyAction::up, 340, 55},
      {340, 55, KeyAction::up, 340, 55},
      {340, 85, KeyAction::up, 340, 70},
      {340, 227, KeyAction::down, 340, 242},
      {340, 230, KeyAction::down, 340, 242},
      {340, 242, KeyAction::down, 340, 242},
      {340, 120, KeyAction::down, 340, 135},
      {105, 120, KeyAction::left, 90, 120},
      {100, 120, KeyAction::left, 90, 120},
      {90, 120, KeyAction::left, 90, 120},
      {340, 120, KeyAction::left, 325, 120},
      // The right clamp tests 534 and sets 532.
      {519, 120, KeyAction::right, 534, 120},
      {520, 120, KeyAction::right, 532, 120},
      {532, 120, KeyAction::right, 532, 120},
      {505, 120, KeyAction::right, 520, 120},
  };
  for (const auto& c : cases) {
    clearScreen();
    gameState.crossX = c.x;
    gameState.crossY = c.y;
    showCrosshair();
    moveCrosshair(c.move);
    EXPECT_EQ(gameState.crossX, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(gameState.crossY, c.wantY) << c.x << "," << c.y;
    // Erased at the old place, drawn at the new one (or back at the same place).
    const std::vector<uint8_t> moved = screen();
    clearScreen();
    showCrosshair();
    EXPECT_EQ(moved, screen()) << c.x << "," << c.y;
  }
}

TEST_F(PlayLoop, FromTheStartRepeatedMovesReachTheLimitsAndNoFurther) {
  gameState.crossX = 340;
  gameState.crossY = 120;
  showCrosshair();
  for (int i = 0; i < 40; ++i) moveCrosshair(KeyAction::right);
  EXPECT_EQ(gameState.crossX, 532);
  for (int i = 0; i < 40; ++i) moveCrosshair(KeyAction::left);
  EXPECT_EQ(gameState.crossX, 90);
  for (int i = 0; i < 40; ++i) moveCrosshair(KeyAction::up);
  EXPECT_EQ(gameState.crossY, 55);
  for (int i = 0; i < 40; ++i) moveCrosshair(KeyAction::down);
  EXPECT_EQ(gameState.crossY, 242);
}

class FigureRules : public PlayLoop {
 protected:
  const ImageBlock& sprite(float kind) {
    if (kind == 1) return gameState.targetSprite1;
    if (kind == 2) return gameState.targetSprite2;
    return gameState.targetSprite3;
  }
  // The screen with only the figure of `kind` drawn at the target place.
  std::vector<uint8_t> screenWithFigure(float kind) {
    clearScreen();
    putImage(gameState.targetX, gameState.targetY, sprite(kind), PutAction::exclusiveOr);
    std::vector<uint8_t> pixels = screen();
    clearScreen();
    return pixels;
  }
};

TEST_F(FigureRules, NewFiguresShowOrLeaveByAgeAndRoll) {
  const struct {
    float kind, age, roll;
    bool drawnBefore;
    bool shownAfter;
    float ageAfter;
  } cases[] = {
      // Placed in this pass: shown, unless taken away in the same pass.
      {1, 1, 5000, false, true, 1},
      {2, 1, 350, false, true, 1},
      {3, 1, 6450, false, true, 1},
      {1, 1, 349, false, false, 0},
      {2, 1, 1, false, false, 0},
      {3, 1, 349, false, false, 0},
      // On the street: stays, or goes away below 350.
      {2, 7, 350, true, true, 7},
      {2, 7, 349, true, false, 0},
      {1, 2, 100, true, false, 0},
      // Placed in a pass without a move key and so never drawn: taking it away shows it.
      {3, 4, 200, false, true, 0},
  };
  for (const auto& c : cases) {
    gameState.targetX = 300;
    gameState.targetY = 150;
    gameState.targetKind = c.kind;
    gameState.targetAge = c.age;
    gameState.frameRoll = c.roll;
    const std::vector<uint8_t> withFigure = screenWithFigure(c.kind);
    const std::vector<uint8_t> blank = screen();
    if (c.drawnBefore) {
      putImage(gameState.targetX, gameState.targetY, sprite(c.kind), PutAction::exclusiveOr);
    }
    updateFigure();
    EXPECT_EQ(screen() == withFigure, c.shownAfter) << c.kind << " " << c.age << " " << c.roll;
    if (!c.shownAfter) {
      EXPECT_EQ(screen(), blank) << c.kind << " " << c.age << " " << c.roll;
    }
    EXPECT_EQ(gameState.targetAge, c.ageAfter) << c.kind << " " << c.age << " " << c.roll;
  }
}

TEST_F(FigureRules, AnEmptySpellShowsNothingAndEndsBelow1500) {
  const struct {
    float age, roll, ageAfter;
  } cases[] = {{1, 1499, 0}, {1, 1500, 1}, {9, 1, 0}, {9, 6450, 9}};
  for (const auto& c : cases) {
    gameState.targetX = 300;
    gameState.targetY = 150;
    gameState.targetKind = 4;
    gameState.targetAge = c.age;
    gameState.frameRoll = c.roll;
    const std::vector<uint8_t> before = screen();
    updateFigure();
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(gameState.targetAge, c.ageAfter) << c.age << " " << c.roll;
  }
}

class PlayPasses : public FigureRules {
 protected:
  void SetUp() override {
    FigureRules::SetUp();
    gameState.crossX = 340;
    gameState.crossY = 120;
    showCrosshair();
  }

  // Whether this pass's roll takes the current figure away (or ends the empty spell).
  bool rollEndsFigure() const {
    return gameState.frameRoll < (gameState.targetKind == 4 ? 1500 : 350);
  }
  // The screen with the crosshair where the state has it and, if `figureShown`, the figure.
  std::vector<uint8_t> expectedScreen(bool figureShown) {
    clearScreen();
    showCrosshair();
    if (figureShown && gameState.targetKind != 4) {
      putImage(gameState.targetX, gameState.targetY, sprite(gameState.targetKind),
               PutAction::exclusiveOr);
    }
    return screen();
  }
};

TEST_F(PlayPasses, AFigurePlacedInAPassWithoutAMoveKeyStaysUndrawn) {
  host.type(*host::biosWordForCharacter('x'));
  const std::vector<uint8_t> before = screen();
  EXPECT_TRUE(playPass());
  EXPECT_EQ(gameState.targetAge, 1);
  EXPECT_EQ(gameState.keyCode, "x");
  EXPECT_EQ(screen(), before);

  // The next pass no longer places: its move key draws nothing new, and only a roll that takes
  // the undrawn figure away makes it visible.
  host.type(host::keyRight);
  EXPECT_TRUE(playPass());
  EXPECT_EQ(gameState.crossX, 355);
  const bool takenAway = rollEndsFigure();
  EXPECT_EQ(gameState.targetAge, takenAway ? 0 : 2);
  const std::vector<uint8_t> after = screen();
  EXPECT_EQ(after, expectedScreen(takenAway));
}

TEST_F(PlayPasses, AMoveKeyInThePlacingPassDrawsTheNewFigure) {
  host.type(host::keyDown);
  ASSERT_TRUE(playPass());
  EXPECT_EQ(gameState.crossY, 135);
  // Placed and taken away in the same pass, it never shows.
  const bool takenAway = rollEndsFigure();
  EXPECT_EQ(gameState.targetAge, takenAway ? 0 : 1);
  const std::vector<uint8_t> after = screen();
  EXPECT_EQ(after, expectedScreen(!takenAway));
}

TEST_F(PlayPasses, EveryPassRaisesTheAgeAndDrawsAFreshRoll) {
  gameState.targetAge = 5;
  gameState.targetKind = 2;
  gameState.targetX = 100;
  gameState.targetY = 60;
  gameState.frameRoll = 0;
  host.type(*host::biosWordForCharacter('a'));
  EXPECT_TRUE(playPass());
  // Not the placing pass: the figure stays where it was.
  EXPECT_EQ(gameState.targetAge, 6);
  EXPECT_EQ(gameState.targetX, 100);
  EXPECT_EQ(gameState.targetY, 60);
  EXPECT_TRUE(gameState.frameRoll >= 1 && gameState.frameRoll <= 6450);
}

TEST_F(PlayPasses, KeysOutsideTheTableChangeNothingButTheCommonSteps) {
  gameState.targetAge = 3;
  gameState.targetKind = 1;
  gameState.targetX = 200;
  gameState.targetY = 100;
  putImage(200, 100, gameState.targetSprite1, PutAction::exclusiveOr);
  const std::vector<uint8_t> before = screen();
  const uint16_t others[] = {host::keyEnter, 0x0231, 0x0635, 0x1E61, 0x2368,
                             0x3B00,         0x4700, 0x0E08, 0x0F09, 0x5300};
  for (const uint16_t key : others) {
    host.type(key);
    ASSERT_TRUE(playPass()) << key;
  }
  EXPECT_EQ(screen(), before);
  EXPECT_EQ(gameState.crossX, 340);
  EXPECT_EQ(gameState.crossY, 120);
  EXPECT_EQ(gameState.targetAge, 13);  // never taken away without a move key
  EXPECT_TRUE(takePrinted().empty());
}

TEST_F(PlayPasses, EscInTheFirstPassEndsTheLoopBeforeAnyFigureShows) {
  gameState.targetAge = 0;
  host.type(host::keyEsc);
  host.type(host::keyRight);  // never read
  const std::vector<uint8_t> before = screen();
  playLoop();
  EXPECT_EQ(gameState.targetAge, 1);
  EXPECT_EQ(gameState.keyCode, "\x1b");
  EXPECT_EQ(screen(), before);
  EXPECT_FALSE(host.allTyped());
}

TEST_F(PlayPasses, DigitKeysMoveLikeTheCursorKeys) {
  host.typeText("662488");
  host.type(host::keyEsc);
  playLoop();
  EXPECT_EQ(gameState.crossX, 340 + 15);
  EXPECT_EQ(gameState.crossY, 120 - 15);
}

TEST_F(PlayPasses, KeysTypedWhileAPassWorksAreThrownAwayAtTheNextPass) {
  for (int i = 0; i < 6; ++i) typeIntoBuffer(host::keyRight);
  host.type(host::keyLeft);
  ASSERT_TRUE(playPass());
  EXPECT_EQ(gameState.crossX, 325);
}

TEST_F(PlayPasses, AFloodOfKeysMovesOnceAndIsThenThrownAway) {
  // Forty strokes at once: the buffer holds fifteen and drops the rest, nothing blocks.
  host.typeBurst(std::vector<uint16_t>(40, host::keyRight));
  host.type(host::keyEsc);
  playLoop();
  EXPECT_EQ(gameState.crossX, 355);
  EXPECT_TRUE(host.allTyped());
  EXPECT_TRUE(machine.keyboard().empty());
}

}  // namespace
