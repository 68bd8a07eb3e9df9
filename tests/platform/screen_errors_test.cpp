// The screen, drawing and text operations end the program with "Illegal function call" on bad use.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "fake_host.h"
#include "platform/program_end.h"
#include "platform/screen.h"
#include "platform/text.h"

namespace {

// Checks the edges of the argument ranges from both sides. Each table row runs one bad call on a
// fresh machine in a chosen mode and must end in a ProgramEnd with the same message and status 1.
// The second test then makes calls exactly on the limits, where an exception would fail it. The
// calls name no machine: they act on the attached one, so an AttachedMachine has to be alive
// around them.
struct IllegalCase {
  const char* what;
  int mode;  // the mode set first; 0 keeps the text mode the machine starts in
  std::function<void()> call;
};

// The corners given to grabImage are inclusive, hence the -1. It needs a graphics mode, since
// makeImageBlock refuses text mode, so the rows call it inside their lambdas, after the mode is
// set.
ImageBlock blockOf(int width, int height) {
  ImageBlock block = makeImageBlock(width, height);
  grabImage(0, 0, width - 1, height - 1, block);
  return block;
}

TEST(IllegalFunctionCall, EndsTheProgramOnBadArguments) {
  // Most rows miss a limit by as little as possible: a block 4 wide put at x 637 would end at
  // column 640, one past the last.
  const IllegalCase cases[] = {
      {"mode 1", 0, [] { setScreenMode(1); }},
      {"mode 0 from a graphics mode", 12, [] { setScreenMode(0); }},
      {"line in text mode", 0, [] { drawLine(0, 0, 1, 1, 1); }},
      {"box in text mode", 0, [] { drawBox(0, 0, 1, 1, 1); }},
      {"fill in text mode", 0, [] { floodFill(1, 1, 1); }},
      {"circle in text mode", 0, [] { drawCircle(5, 5, 2, 1); }},
      {"block in text mode", 0, [] { makeImageBlock(2, 2); }},
      {"colour 16 in mode 12", 12, [] { drawLine(0, 0, 1, 1, 16); }},
      {"colour -1", 13, [] { fillBox(0, 0, 1, 1, -1); }},
      {"colour 256 in mode 13", 13, [] { drawBox(0, 0, 1, 1, 256); }},
      {"fill colour 16", 12, [] { floodFill(1, 1, 16); }},
      {"circle colour 16", 12, [] { drawCircle(5, 5, 2, 16); }},
      {"negative radius", 12, [] { drawCircle(5, 5, -1, 1); }},
      {"aspect 0", 12, [] { drawCircle(5, 5, 2, 1, 0.0); }},
      {"negative aspect", 13, [] { drawCircle(5, 5, 2, 1, -1.0); }},
      {"negative start", 12, [] { drawCircle(5, 5, 2, 1, 1.0, -0.1); }},
      {"start past a turn", 12, [] { drawCircle(5, 5, 2, 1, 1.0, 2 * std::numbers::pi + 0.01); }},
      {"grab off the left", 12,
       [] {
         ImageBlock block = makeImageBlock(4, 4);
         grabImage(-1, 0, 2, 3, block);
       }},
      {"grab off the bottom", 13,
       [] {
         ImageBlock block = makeImageBlock(4, 4);
         // Rows 197 to 200 are four, as the block expects, but the last row of mode 13 is 199.
         grabImage(0, 197, 3, 200, block);
       }},
      {"grab into a small block", 12,
       [] {
         ImageBlock block = makeImageBlock(4, 4);
         grabImage(0, 0, 8, 3, block);  // nine columns take two bytes a plane
       }},
      {"put off the right", 12, [] { putImage(637, 0, blockOf(4, 4), PutAction::copy); }},
      {"put off the top", 13, [] { putImage(0, -1, blockOf(4, 4), PutAction::copy); }},
      {"put a short block", 12,
       [] {
         ImageBlock block = blockOf(4, 4);
         // A valid block cut by one byte, so its length is the only thing wrong with it.
         block.bytes.pop_back();
         putImage(10, 10, block, PutAction::orWith);
       }},
      {"put a block with no header", 13,
       [] {
         putImage(10, 10, ImageBlock{{1, 0}}, PutAction::copy);
       }},
      {"put a mode 13 block in mode 12", 13,
       [] {
         // Grabbed before the mode changes, so that the block has the layout of mode 13 when mode
         // 12 gets it.
         const ImageBlock block = blockOf(4, 4);
         setScreenMode(12);
         putImage(10, 10, block, PutAction::copy);
       }},
      {"row 31 in mode 12", 12, [] { setTextCursor(31, 1); }},
      {"column 81 in mode 12", 12, [] { setTextCursor(1, 81); }},
      {"row 26 in mode 13", 13, [] { setTextCursor(26, 1); }},
      {"column 41 in mode 13", 13, [] { setTextCursor(1, 41); }},
      {"row 0", 0, [] { setTextCursor(0, 1); }},
      {"column 81 in text mode", 0, [] { setTextCursor(1, 81); }},
      {"text colour 16 in mode 12", 12, [] { setTextColour(16); }},
      {"text colour 256 in mode 13", 13, [] { setTextColour(256); }},
      {"text colour -1", 13, [] { setTextColour(-1); }},
  };
  for (const IllegalCase& c : cases) {
    // Made anew for each row, so no mode or drawing carries over. It lives outside the try block
    // and detaches at the end of each pass, whether or not the call threw.
    AttachedMachine m;
    if (c.mode != 0) setScreenMode(c.mode);
    try {
      c.call();
      // Reached only when the call returned. It records the failure without leaving the loop, so
      // the remaining rows still run.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.message, "Illegal function call") << c.what;
      EXPECT_EQ(end.exitStatus, 1) << c.what;
    }
  }
}

TEST(IllegalFunctionCall, TheLimitsThemselvesAreAllowed) {
  AttachedMachine m;
  setScreenMode(12);
  setTextCursor(30, 80);
  setTextColour(15);
  // Radius 0 and a start of exactly one turn are the last legal values; the table has -1 and a
  // turn plus 0.01.
  drawCircle(5, 5, 0, 15, 1.0, 2 * std::numbers::pi);
  ImageBlock block = makeImageBlock(4, 4);
  // Columns 636 to 639 and rows 476 to 479: the block ends on the bottom right pixel.
  grabImage(636, 476, 639, 479, block);
  putImage(636, 476, block, PutAction::copy);
  setScreenMode(13);
  setTextCursor(25, 40);
  setTextColour(255);
  fillBox(0, 0, 0, 0, 255);
  EXPECT_EQ(m.machine.vga().pixel(0, 0), 255);
}

}  // namespace
