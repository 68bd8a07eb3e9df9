// The chooser: which key test reads which key, the pages each key opens, and the chooser picture
// drawn again at every return.
#include "screens/menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen.h"
#include "platform/services.h"
#include "platform/text.h"
#include "screens_fixture.h"

namespace {

using screens_testing::PrintedText;

// The BIOS word (scan code and character) of the keys the tests type.
uint16_t biosWordOf(char key) {
  switch (key) {
    case '1':
      return 0x0231;
    case '2':
      return 0x0332;
    case '3':
      return 0x0433;
    case 'a':
      return 0x1E61;
    case 'b':
      return 0x3062;
    case 'q':
      return 0x1071;
    case 'x':
      return 0x2D78;
    case 'z':
      return 0x2C7A;
    default:
      return 0;
  }
}

// What the screen showed while a page waited for its key.
struct PageView {
  machine::VideoMode mode = machine::VideoMode::text;
  std::vector<uint8_t> pixels;
  int width = 0;
  int textRow = 0;
  size_t printedBefore = 0;  // prints made before this page's wait
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

class Menu : public screens_testing::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The chooser of these tests: 100 pixels of colour 7 in row 0, so columns 0-99 turn 7 from
    // top to bottom and the rest of the screen shows what was there before.
    writeFile("chooser.pcx", screens_testing::pcxFile({0xFF, 7, 0xC0 + 37, 7}));
    host.onWait = [this](host::Wait why) {
      if (why == host::Wait::timed) {
        const machine::Vga& screen = machine->vga();
        pages.push_back(PageView{screen.mode(), screen.pixels(), screen.width(), textRow(),
                                 host.printed.size()});
      }
    };
  }

  const machine::Vga& vga() const { return machine->vga(); }

  void type(const std::vector<std::pair<double, char>>& keys) {
    for (const auto& [atSeconds, key] : keys) host.typeAt(atSeconds, biosWordOf(key));
  }

  // How often the page whose first row is `title` was printed.
  int timesPrinted(const std::string& title) const {
    int count = 0;
    for (const PrintedText& print : host.printed) count += print.row == 1 && print.text == title;
    return count;
  }

  // The prints of page `index` (in the order the pages waited).
  std::vector<PrintedText> printsOfPage(size_t index) const {
    const size_t from = index == 0 ? 0 : pages[index - 1].printedBefore;
    return {host.printed.begin() + static_cast<std::ptrdiff_t>(from),
            host.printed.begin() + static_cast<std::ptrdiff_t>(pages[index].printedBefore)};
  }

  std::vector<PageView> pages;
};

const std::string storyTitle = "                                   Story";
const std::string creditsTitle = "               CREDITS";

struct KeyCase {
  const char* name;
  std::vector<std::pair<double, char>> keys;
  int storyPages;
  int creditsPages;
  double returnsAtSeconds;
};

TEST_F(Menu, EveryKeyTestReadsAKeyOfItsOwn) {
  const KeyCase cases[] = {
      {"a 1 at once starts the game", {{0, '1'}}, 0, 0, 0},
      {"a 2 that the 1 test reads is lost",
       {{0, '2'}, {0.5, '1'}, {0.5, '1'}, {0.5, '1'}},
       0,
       0,
       0.5},
      {"a later 2 that reaches the 2 test is caught",
       {{0, '2'}, {0, '2'}, {1, 'a'}, {2, 'b'}, {3, '1'}, {3, '1'}, {3, '1'}},
       1,
       0,
       3},
      {"a 1 that ends the credits page starts the game",
       {{0, 'x'}, {0, 'x'}, {0, '3'}, {1, '1'}},
       0,
       1,
       1},
      {"a 1 that ends the story page meets the 1 test after the controls page",
       {{0, 'x'}, {0, '2'}, {1, '1'}, {2, 'b'}},
       1,
       0,
       2},
      {"a 2 that ends the controls page meets the 2 test and opens the story again",
       {{0, 'x'}, {0, '2'}, {1, 'a'}, {2, '2'}, {3, 'q'}, {4, 'z'}, {5, '1'}, {5, '1'}, {5, '1'}},
       2,
       0,
       5},
      {"a 1 that ends the controls page meets the 2 test and is lost",
       {{0, 'x'}, {0, '2'}, {1, 'a'}, {2, '1'}, {3, '1'}, {3, '1'}, {3, '1'}},
       1,
       0,
       3},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    host.printed.clear();
    host.keys.clear();
    while (!readKeyNow().empty()) {
      // Keys a case left in the buffer are not the next case's.
    }
    const double startSeconds = host.nowSeconds;
    std::vector<std::pair<double, char>> keys;
    for (const auto& [atSeconds, key] : c.keys) keys.emplace_back(startSeconds + atSeconds, key);
    type(keys);
    setScreenMode(13);
    runMenu();
    EXPECT_EQ(timesPrinted(storyTitle), c.storyPages);
    EXPECT_EQ(timesPrinted(creditsTitle), c.creditsPages);
    EXPECT_GE(host.nowSeconds - startSeconds, c.returnsAtSeconds - 1e-6);
    EXPECT_LT(host.nowSeconds - startSeconds, c.returnsAtSeconds + 0.01);
    EXPECT_TRUE(host.keys.empty());
    EXPECT_EQ(vga().mode(), machine::VideoMode::vga320x200);
  }
}

TEST_F(Menu, ComingFromTheTitlePictureTheChooserBuildsOverTheScreen) {
  setScreenMode(13);
  setTextColour(16);
  machine->vga().fill(200);
  type({{0, '1'}});
  runMenu();
  EXPECT_EQ(vga().pixel(99, 199), 7);
  EXPECT_EQ(vga().pixel(100, 0), 200);
  EXPECT_EQ(textColour(), 16);
}

TEST_F(Menu, TheCreditsPagePrintsInTheIntrosColourAndTheChooserBuildsOverIt) {
  setScreenMode(13);
  setTextColour(16);  // as the intro leaves it
  type({{0, 'x'}, {0, 'x'}, {0, '3'}, {1, '1'}});
  runMenu();

  ASSERT_EQ(pages.size(), 1u);
  const PageView& credits = pages[0];
  EXPECT_EQ(credits.mode, machine::VideoMode::vga320x200);
  EXPECT_EQ(credits.at(319, 199), 0);  // the page clears the screen
  EXPECT_EQ(credits.textRow, 24);

  const std::vector<PrintedText> prints = printsOfPage(0);
  // Row, and the exact text or the length of an open entry with the start it must have.
  const struct {
    int row;
    std::string text;
    size_t lengthBytes;
  } rows[] = {
      {1, creditsTitle, 22}, {4, "Der Dank gilt allen, die mich kennen!", 37},
      {5, "Ausserdem:", 10}, {8, "-  ", 20},
      {9, "   ", 27},        {10, "   ", 27},
      {12, "-  ", 29},       {14, "-  ", 26},
      {16, "-  ", 24},       {18, "-  ", 13},
      {20, "-  ", 33},       {23, "[Taste drücken]"_cp437, 15},
  };
  ASSERT_EQ(prints.size(), std::size(rows));
  for (size_t i = 0; i < prints.size(); ++i) {
    SCOPED_TRACE(prints[i].text);
    EXPECT_EQ(prints[i].row, rows[i].row);
    EXPECT_EQ(prints[i].column, 1);
    EXPECT_EQ(prints[i].colour, 16);
    EXPECT_EQ(prints[i].text.size(), rows[i].lengthBytes);
    EXPECT_EQ(prints[i].text.substr(0, rows[i].text.size()), rows[i].text);
    if (rows[i].text == "   ") {
      EXPECT_NE(prints[i].text[3], ' ');  // a continuation line
    }
    EXPECT_EQ(prints[i].text.find('?'), std::string::npos);  // nothing failed to convert
  }

  // The "1" that ended the page started the game once the chooser was drawn again, over the
  // page, on a screen not cleared in between.
  for (int y = 0; y < 200; ++y) EXPECT_EQ(vga().pixel(50, y), 7);
  int creditsTextPixels = 0;
  for (int y = 24; y < 32; ++y) {
    for (int x = 100; x < 296; ++x) creditsTextPixels += vga().pixel(x, y) == 16;
  }
  EXPECT_GT(creditsTextPixels, 0);
}

TEST_F(Menu, FromAnotherModeTheSwitchClearsAndTheCreditsPrintInColour15) {
  setScreenMode(12);
  setTextColour(4);
  machine->vga().fill(5);
  type({{0, '1'}});
  runMenu();
  EXPECT_EQ(vga().mode(), machine::VideoMode::vga320x200);
  EXPECT_EQ(vga().pixel(319, 199), 0);
  EXPECT_EQ(textColour(), 15);

  setScreenMode(12);
  const double now = host.nowSeconds;
  type({{now, 'x'}, {now, 'x'}, {now, '3'}, {now + 1, '1'}});
  host.printed.clear();
  runMenu();
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<PrintedText> prints = printsOfPage(0);
  ASSERT_FALSE(prints.empty());
  for (const PrintedText& print : prints) EXPECT_EQ(print.colour, 15);
}

TEST_F(Menu, TheStoryAndControlsPagesFillTheirRowsInLightBlueWithoutScrolling) {
  setScreenMode(13);
  type({{0, 'x'}, {0, '2'}, {1, 'a'}, {2, 'b'}, {3, '1'}, {3, '1'}, {3, '1'}});
  runMenu();
  ASSERT_EQ(pages.size(), 2u);

  const struct {
    int row;
    size_t lengthBytes;
  } storyRows[] = {{1, 40},  {2, 41},  {5, 61},  {6, 65},  {7, 69},  {8, 70},
                   {9, 70},  {10, 70}, {12, 71}, {13, 63}, {14, 66}, {15, 70},
                   {16, 67}, {17, 15}, {21, 56}, {22, 42}, {23, 14}, {28, 15}};
  const std::vector<PrintedText> story = printsOfPage(0);
  ASSERT_EQ(story.size(), std::size(storyRows));
  for (size_t i = 0; i < story.size(); ++i) {
    SCOPED_TRACE(story[i].text);
    EXPECT_EQ(story[i].row, storyRows[i].row);
    EXPECT_EQ(story[i].column, 1);
    EXPECT_EQ(story[i].colour, 9);
    EXPECT_EQ(story[i].text.size(), storyRows[i].lengthBytes);
    EXPECT_EQ(story[i].text.find('?'), std::string::npos);
    if (story[i].row >= 21 && story[i].row <= 23) {
      for (const char c : story[i].text) {
        // Capitals only: no small letter, plain or with an umlaut (code page 437 84h, 94h, 81h).
        EXPECT_FALSE((c >= 'a' && c <= 'z') || c == '\x84' || c == '\x94' || c == '\x81') << c;
      }
    }
  }
  EXPECT_EQ(story[0].text, storyTitle);
  EXPECT_EQ(story[1].text, "                                  *******");
  EXPECT_EQ(story.back().text, "[Taste drücken]"_cp437);

  const std::vector<std::pair<int, std::string>> controlsRows = {
      {1, "                                  Bedienung"},
      {2, "                                 ***********"},
      {6, "Fadenkreuz bewegen        -> Pfeiltasten"},
      {7, "Schiessen                 -> Leertaste"},
      {12, "Einige Tips:"},
      {13, "Nach dem Schuss wird ein kurzer Moment zum Nachladen benötigt!"_cp437},
      {14, "Und immer in Bewegung bleiben!"},
      {16, "Schrot ist eine gute Sache: man muss nicht immer exakt treffen,"},
      {17, "um zu töten!"_cp437},
      {19, "Bei Eingabeaufforderungen kann es vorkommen, dass die"},
      {20, "entsprechende Taste etwas länger gedrückt werden muss!"_cp437},
      {23, "GOOD SHOOTIN'!"},
      {25, "Es gibt Götter, die bleiben stehen - untötbar!"_cp437},
      {28, "[Taste drücken]"_cp437},
  };
  const std::vector<PrintedText> controls = printsOfPage(1);
  ASSERT_EQ(controls.size(), controlsRows.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(controls[i].row, controlsRows[i].first);
    EXPECT_EQ(controls[i].text, controlsRows[i].second);
    EXPECT_EQ(controls[i].colour, 9);
  }
  EXPECT_EQ(controls[2].text.find("->"), 26u);
  EXPECT_EQ(controls[3].text.find("->"), 26u);

  for (const PageView& page : pages) {
    EXPECT_EQ(page.mode, machine::VideoMode::vga640x480);
    // The last line end leaves the cursor on row 29, the window's last row: nothing scrolled,
    // so the title still stands in row 1 (column 36 and on, 16 pixel rows a cell).
    EXPECT_EQ(page.textRow, 29);
    int titlePixels = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 280; x < 360; ++x) titlePixels += page.at(x, y) == 9;
    }
    EXPECT_GT(titlePixels, 0);
  }

  // Back from mode 12 the switch cleared the screen before the chooser was drawn.
  EXPECT_EQ(vga().mode(), machine::VideoMode::vga320x200);
  EXPECT_EQ(vga().pixel(50, 100), 7);
  EXPECT_EQ(vga().pixel(200, 100), 0);
}

}  // namespace
