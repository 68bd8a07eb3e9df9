// One whole session from the start to the DOS prompt, as a player meets it: the intro, the
// title and its song, every page of the menu, a game with a hit on a person and on a sheep ended
// by Esc, a replay ended by the tenth return fire, and "n"; then the same session once more.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/pcx_decoder.h"
#include "support/proof_support.h"

namespace {

namespace fs = std::filesystem;
using namespace proof_testing;
using testing_support::HeadlessRun;
using testing_support::IndexedImage;
using testing_support::readIndexedPng;
using testing_support::runHeadless;

// The game is the same for the same script, so the figures below were found by trying wait
// lengths and moves and are pinned here; the comments say what each part of the script does.
std::string sessionScript() {
  std::string script = R"(
    wait:5 shot:intro       # 5 s in: the intro's second line rides its wave
    wait:15 shot:song       # 20 s in: the title picture while the song plays
    a shot:chooser          # a ends the title wait and fails the chooser's "1" test
    b 3 shot:credits        # b fails the "2" test, 3 meets the "3" test: credits in colour 16
    c 2 shot:story          # c ends the credits and fails the "1" test; 2 opens the story page
    x shot:controls y       # x ends the story page, y the controls page; back at the chooser
                            # they fail the "1" and "2" tests
    3 shot:credits2         # credits again, in colour 15 since the chooser came from mode 12
    wait:2.25 1             # this wait places the first figure, a person in a red cap (kind 2)
                            # at (327,144); 1 ends the credits page and starts the game
    shot:play <down>        # the move draws the person; the crosshair goes to (340,135)
    shot:aim <space>        # the shot hits the person: 10 points
    shot:hit wait:0.4 <right> wait:0.1 <left>
                            # the right move draws the next figure (kind 2 at (123,66)); the first
                            # wait gives the next pass a frameRoll of 44, so the left move takes
                            # the figure away; the second wait has a sheep placed at (389,126)
    <right> <right> <right> <right> shot:sheepaim
    <space> shot:sheep      # the crosshair at (400,135) hits the sheep: 10 points off
    <esc> shot:results1     # Esc ends the first game with a score of 0
    j z 1                   # j ends the results wait and meets the "j" test; z is read by the
                            # "J" test, so 1 meets the chooser's "1" test: the second game
  )";
  // Twenty-two shots at the second game's figures: ten of them draw return fire, and the tenth
  // return fire ends the game.
  for (int shot = 0; shot < 22; ++shot) script += "<space> ";
  // x ends the results wait and meets the "j" test, y the "J" test, n the "n" test.
  script += "shot:results2 x y shot:question n\n";
  return script;
}

// The intro's staging-cell prints: four lines, 1,064 passes each, one character a print.
constexpr int introPasses = 1064;
const std::vector<std::string> introLines = {"Die Hölle ist gleich nebenan",
                                             "Sie warten auf den Tod", "Sie werden ihn bald finden",
                                             "Der neueste Shocker von Kollerbruch"};
constexpr size_t introCharacters = 28 + 22 + 26 + 35;

// The number of characters of a UTF-8 text (the transcript's umlauts take two bytes).
size_t characterCount(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

const std::string returnFireLine = "25,14,14:            ES WURDE ZURÜCKGESCHOSSEN!!!            ";

// The figures and crosshair positions the script leads to (see the script's comments).
const PixelBox personBox{327, 144, 23, 45};
const PixelBox sheepBox{389, 126, 42, 28};
const PixelBox crosshairAtStart = crosshairBox(340, 120);
const PixelBox crosshairOnPerson = crosshairBox(340, 135);
const PixelBox crosshairOnSheep = crosshairBox(400, 135);

// The colour a text print of row,column,colour: ... was made in.
int colourOf(const std::string& line) {
  const size_t first = line.find(',');
  const size_t second = line.find(',', first + 1);
  return std::stoi(line.substr(second + 1));
}

std::string textOf(const std::string& line) {
  return line.substr(line.find(": ") + 2);
}

// The whole session runs once per test program and is shared by the tests below.
class WholeSession : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = runHeadless(runDirectory("session"), sessionScript());
    lines_ = run_->transcriptLines();
  }
  static void TearDownTestSuite() {
    if (!::testing::UnitTest::GetInstance()->failed_test_count()) {
      std::error_code ignored;
      fs::remove_all(run_->directory, ignored);
    }
    run_.reset();
    lines_.clear();
  }

  static const HeadlessRun& run() { return *run_; }
  static const std::vector<std::string>& lines() { return lines_; }
  // The transcript after the intro's staging-cell prints.
  static std::vector<std::string> afterIntro() {
    const size_t introPrints = introPasses * introCharacters;
    if (lines().size() <= introPrints) return {};
    return {lines().begin() + static_cast<long>(introPrints), lines().end()};
  }
  static IndexedImage shot(const std::string& name) {
    return readIndexedPng(run().shot(name).string());
  }

 private:
  static inline std::optional<HeadlessRun> run_;
  static inline std::vector<std::string> lines_;
};

TEST_F(WholeSession, EndsAtThePromptAfterTheSecondGame) {
  EXPECT_EQ(run().exitStatus, 0) << run().standardError;
  EXPECT_EQ(run().standardError, "");
  ASSERT_FALSE(lines().empty());
  EXPECT_EQ(lines().back(), "12,15,10: Nochmal spielen (j/n)?");
  // The song, then per shot its sound and the hit sounds: 1 + (2 + 2) + 22.
  EXPECT_EQ(captureCount(run()), 27);
}

TEST_F(WholeSession, TheIntroShowsItsFourLinesFadingFromWhiteToBlack) {
  ASSERT_GT(lines().size(), introPasses * introCharacters);
  size_t at = 0;
  for (const std::string& text : introLines) {
    std::vector<int> passColours;
    const size_t length = characterCount(text);
    for (int pass = 0; pass < introPasses; ++pass) {
      std::string passText;
      for (size_t i = 0; i < length; ++i, ++at) {
        ASSERT_TRUE(lines()[at].starts_with("2,1,")) << at << ": " << lines()[at];
        if (i == 0) passColours.push_back(colourOf(lines()[at]));
        EXPECT_EQ(colourOf(lines()[at]), passColours.back()) << at;
        passText += textOf(lines()[at]);
      }
      EXPECT_EQ(passText, text) << "pass " << pass;
      if (passText != text) break;
    }
    // White in the first pass only, one grey darker every 71 or 72 passes, black from 1001.
    EXPECT_EQ(passColours[0], 31);
    EXPECT_EQ(passColours[1], 30);
    EXPECT_EQ(passColours[71], 30);
    EXPECT_EQ(passColours[72], 29);
    EXPECT_EQ(passColours[1000], 17);
    EXPECT_EQ(passColours[1001], 16);
    EXPECT_EQ(passColours.back(), 16);
  }
  EXPECT_FALSE(lines()[at].starts_with("2,1,"));

  const IndexedImage intro = shot("intro");
  ASSERT_EQ(intro.width, 320);
  ASSERT_EQ(intro.height, 200);
  EXPECT_EQ(intro.palette.size(), 256u * 3);
  // Below the staging cell only the wave's glyphs are drawn, in the grey ramp.
  int glyphPixels = 0;
  for (int y = 17; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int colour = intro.at(x, y);
      if (colour == 0) continue;
      ++glyphPixels;
      EXPECT_TRUE(colour >= 16 && colour <= 31) << x << "," << y << ": " << colour;
      EXPECT_LE(y, 154);
    }
  }
  EXPECT_GT(glyphPixels, 100);
}

TEST_F(WholeSession, TheTitleAndTheChooserShowTheirPicturesAndTheSongPlaysWhole) {
  const auto title = testing_support::readGamePicture(fs::path(KOPFLOS_DATA_DIR) / "dat1.pcx");
  const auto chooser = testing_support::readGamePicture(fs::path(KOPFLOS_DATA_DIR) / "chooser.pcx");
  ASSERT_EQ(title.problem, "");
  ASSERT_EQ(chooser.problem, "");
  EXPECT_EQ(shot("song").pixels, title.pixels);
  EXPECT_EQ(shot("chooser").pixels, chooser.pixels);

  const WaveData song = readWave(readFile(run().audio(1)));
  EXPECT_EQ(song.samples, soundFileSamples("Song.wav"));
  // 11025 Hz stereo: time constant 211, so the card played 1000000 / 45 bytes a second.
  EXPECT_EQ(song.channelCount, 2);
  EXPECT_EQ(song.rateHz, 11111);
}

TEST_F(WholeSession, TheMenuOpensEveryPageAndEachPageWaitsForAKey) {
  const std::vector<std::string> rest = afterIntro();
  // The pages in the order the script opens them, each ending with its prompt.
  const std::vector<std::string> expected = {"1,1,16:                CREDITS",
                                             "23,1,16: [Taste drücken]",
                                             "1,1,9:                                    Story",
                                             "2,1,9:                                   *******",
                                             "28,1,9: [Taste drücken]",
                                             "1,1,9:                                   Bedienung",
                                             "2,1,9:                                  ***********",
                                             "6,1,9: Fadenkreuz bewegen        -> Pfeiltasten",
                                             "7,1,9: Schiessen                 -> Leertaste",
                                             "28,1,9: [Taste drücken]",
                                             "1,1,15:                CREDITS",
                                             "23,1,15: [Taste drücken]",
                                             "20,10,14: Score: 0"};
  size_t at = 0;
  for (const std::string& line : expected) {
    const size_t found = findLine(rest, line, at);
    ASSERT_LT(found, rest.size()) << "missing in order: " << line;
    at = found + 1;
  }
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.front(), expected.front());  // nothing printed before the first page

  for (const char* name : {"credits", "credits2"}) {
    const IndexedImage page = shot(name);
    EXPECT_EQ(page.width, 320) << name;
  }
  for (const char* name : {"story", "controls"}) {
    const IndexedImage page = shot(name);
    EXPECT_EQ(page.width, 640) << name;
    EXPECT_EQ(page.height, 480) << name;
  }
  // Colour 16 on the first credits page, 15 on the second: the heading's pixels say so too.
  auto headingPixels = [](const IndexedImage& page, int colour) {
    int count = 0;
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 320; ++x) count += page.at(x, y) == colour;
    }
    return count;
  };
  EXPECT_GT(headingPixels(shot("credits"), 16), 20);
  EXPECT_EQ(headingPixels(shot("credits"), 15), 0);
  EXPECT_GT(headingPixels(shot("credits2"), 15), 20);
  EXPECT_EQ(headingPixels(shot("credits2"), 16), 0);
}

TEST_F(WholeSession, AHitOnAPersonPlaysBothSoundsErasesTheFigureAndScores) {
  const IndexedImage play = shot("play");
  const IndexedImage aim = shot("aim");
  const IndexedImage hit = shot("hit");
  ASSERT_EQ(hit.width, 640);
  // The move drew the person; the hit erased it by drawing it again, back to the street.
  EXPECT_GT(differingPixels(aim, play, personBox, {crosshairAtStart, crosshairOnPerson}), 50);
  EXPECT_EQ(differingPixels(hit, play, personBox, {crosshairAtStart, crosshairOnPerson}), 0);

  EXPECT_EQ(capturedSamples(run(), 2), soundFileSamples("schuss.wav"));
  EXPECT_EQ(capturedSamples(run(), 3), soundFileSamples("dat2.wav"));

  const std::vector<std::string> rest = afterIntro();
  const size_t score = findLine(rest, "20,16,14:  10 ");
  ASSERT_LT(score + 2, rest.size());
  // A taunt follows the hit, and no return fire came.
  EXPECT_TRUE(rest[score + 1].starts_with("25,14,4: ")) << rest[score + 1];
  EXPECT_EQ(characterCount(textOf(rest[score + 1])), 52u);
  EXPECT_NE(rest[score + 2], returnFireLine);
}

TEST_F(WholeSession, AHitOnTheSheepCostsTenPointsScoldsAndEndsTheShot) {
  const IndexedImage play = shot("play");
  const IndexedImage aim = shot("sheepaim");
  const IndexedImage hit = shot("sheep");
  ASSERT_EQ(hit.width, 640);
  EXPECT_GT(differingPixels(aim, play, sheepBox, {crosshairAtStart, crosshairOnSheep}), 50);
  EXPECT_EQ(differingPixels(hit, play, sheepBox, {crosshairAtStart, crosshairOnSheep}), 0);

  EXPECT_EQ(capturedSamples(run(), 4), soundFileSamples("schuss.wav"));
  EXPECT_EQ(capturedSamples(run(), 5), soundFileSamples("dat3.wav"));

  const std::vector<std::string> rest = afterIntro();
  const size_t score = findLine(rest, "20,16,14:  0 ");
  ASSERT_LT(score + 2, rest.size());
  const std::string scolding = rest[score + 1];
  ASSERT_TRUE(scolding.starts_with("25,14,4:  ")) << scolding;
  EXPECT_EQ(characterCount(textOf(scolding)), 52u);
  EXPECT_TRUE(scolding.ends_with("?"));
  // Neither a taunt nor return fire: Esc's results come next.
  EXPECT_EQ(rest[score + 2], "3,35,5:   RESUMEE");
}

TEST_F(WholeSession, EscShowsTheResultsAndJStartsTheNextGameAtTheMenu) {
  const std::vector<std::string> rest = afterIntro();
  const size_t results = findLine(rest, "3,35,5:   RESUMEE");
  const std::vector<std::string> expected = {
      "3,35,5:   RESUMEE", "4,34,5: *************", "10,22,2: Dein Punktestand: ", "10,40,2:  0 ",
      "12,22,7: Keinen einzigen erwischt? Du bist 'ne Schande!",
      "13,22,7: Die lachen sich kaputt über dich! Lass die Schafe in Ruhe!",
      "14,22,7: Mach was aus deinem Leben!", "29,1,7: [Taste drücken]",
      "12,15,10: Nochmal spielen (j/n)?",
      // The second game: the menu shows no text, then the play screen's HUD, fresh.
      "20,10,14: Score: 0", "20,56,14: Energie:", "20,64,14:  100 "};
  ASSERT_LE(results + expected.size(), rest.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rest[results + i], expected[i]) << i;

  // The prompt's line end scrolled the results up a row: the title stands on row 2, the
  // underline on row 3, the prompt on row 28, and row 29 is the blank row the scroll brought in.
  const IndexedImage screen = shot("results1");
  ASSERT_EQ(screen.width, 640);
  auto rowPixels = [&screen](int row, int colour) {
    int count = 0;
    for (int y = (row - 1) * 16; y < row * 16; ++y) {
      for (int x = 0; x < 640; ++x) count += screen.at(x, y) == colour;
    }
    return count;
  };
  EXPECT_EQ(rowPixels(1, 5), 0);
  EXPECT_GT(rowPixels(2, 5), 20);
  EXPECT_GT(rowPixels(3, 5), 20);
  EXPECT_EQ(rowPixels(4, 5), 0);
  EXPECT_GT(rowPixels(28, 7), 20);
  EXPECT_EQ(rowPixels(29, 7), 0);
}

TEST_F(WholeSession, TheTenthReturnFireEndsTheSecondGameAtOnce) {
  const std::vector<std::string> rest = afterIntro();
  const size_t secondGame =
      findLine(rest, "20,10,14: Score: 0", findLine(rest, "3,35,5:   RESUMEE"));
  ASSERT_LT(secondGame, rest.size());
  size_t at = secondGame;
  for (int energy = 90; energy >= 0; energy -= 10) {
    at = findLine(rest, returnFireLine, at);
    ASSERT_LT(at + 2, rest.size()) << "return fire for " << energy;
    EXPECT_EQ(rest[at + 1], "20,64,14:  ");
    EXPECT_EQ(rest[at + 2], "20,65,14:  " + std::to_string(energy) + " ");
    at += 3;
  }
  ASSERT_LT(at, rest.size());
  EXPECT_EQ(rest[at], "3,35,5:   RESUMEE");
  EXPECT_EQ(std::count(rest.begin() + static_cast<long>(secondGame), rest.end(), returnFireLine),
            10);
  // Every shot of the second game missed: only the shot sound, each in full.
  for (int capture = 6; capture <= 27; ++capture) {
    EXPECT_EQ(capturedSamples(run(), capture), soundFileSamples("schuss.wav")) << capture;
  }
}

TEST_F(WholeSession, RunsTheSameByteForByteASecondTime) {
  const HeadlessRun again = runHeadless(runDirectory("session-again"), sessionScript());
  EXPECT_EQ(again.exitStatus, 0);
  EXPECT_TRUE(again.transcript() == run().transcript());
  EXPECT_TRUE(again.ports() == run().ports());
  EXPECT_FALSE(run().ports().empty());
  for (const fs::path& dir : {fs::path("shots"), fs::path("audio")}) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(run().directory / dir)) {
      ++files;
      const fs::path other = again.directory / dir / entry.path().filename();
      EXPECT_TRUE(readFile(entry.path()) == readFile(other)) << other;
    }
    EXPECT_EQ(files, static_cast<int>(std::distance(fs::directory_iterator(again.directory / dir),
                                                    fs::directory_iterator())));
  }
  removeUnlessFailed(again.directory);
}

}  // namespace
