// Where the window opens: the largest 4:3 size whose frame fits the usable area, or the player's
// saved size where it fits, the frame centred.
#include "host/sdl/window_fit.h"

#include <gtest/gtest.h>

namespace {

using host::sdl::FrameBorders;
using host::sdl::ScreenRect;
using host::sdl::windowRectFor;
using host::sdl::WindowSize;

constexpr FrameBorders noFrame{};
constexpr FrameBorders titleOnly{.top = 20};
// openbox's: a 20 pixel title bar, a pixel at each side and a 5 pixel handle below.
constexpr FrameBorders openbox{.top = 20, .left = 1, .bottom = 5, .right = 1};
// What Wine says of a window's frame: Windows' caption and borders.
constexpr FrameBorders wine{.top = 23, .left = 4, .bottom = 4, .right = 4};
constexpr WindowSize none{};

// Whether `window`'s own area with `borders` round it lies wholly inside `usable`.
bool frameInside(const ScreenRect& usable, const FrameBorders& borders, const ScreenRect& window) {
  return window.x - borders.left >= usable.x && window.y - borders.top >= usable.y &&
         window.x + window.width + borders.right <= usable.x + usable.width &&
         window.y + window.height + borders.bottom <= usable.y + usable.height;
}

TEST(WindowFit, TheFrameFitsTheUsableAreaAtTheLargest4To3SizeOrTheSavedOne) {
  struct Case {
    const char* what;
    ScreenRect usable;
    FrameBorders borders;
    WindowSize saved;
    ScreenRect expected;  // the window's own area, inside its frame
  };
  const Case cases[] = {
      {"laptop, openbox", {0, 0, 1366, 768}, openbox, none, {189, 21, 988, 741}},
      {"laptop, a title bar alone", {0, 0, 1366, 768}, titleOnly, none, {185, 20, 996, 747}},
      {"laptop, no frame (or none known yet)",
       {0, 0, 1366, 768},
       noFrame,
       none,
       {171, 0, 1024, 768}},
      {"laptop, Wine's own frame", {0, 0, 1366, 768}, wine, none, {189, 23, 988, 741}},
      {"full HD, openbox", {0, 0, 1920, 1080}, openbox, none, {258, 21, 1404, 1053}},
      {"full HD, no frame", {0, 0, 1920, 1080}, noFrame, none, {240, 0, 1440, 1080}},
      {"4K, no frame", {0, 0, 3840, 2160}, noFrame, none, {480, 0, 2880, 2160}},
      {"narrower than 4:3: the width decides",
       {0, 0, 1280, 1024},
       noFrame,
       none,
       {0, 32, 1280, 960}},
      {"a top panel", {0, 32, 1920, 1048}, openbox, none, {278, 52, 1364, 1023}},
      {"a left panel", {64, 0, 1302, 768}, openbox, none, {221, 21, 988, 741}},
      {"saved on a larger screen", {0, 0, 1366, 768}, openbox, {1200, 900}, {189, 21, 988, 741}},
      {"saved, fits", {0, 0, 1366, 768}, openbox, {800, 500}, {283, 141, 800, 500}},
      {"saved, fits exactly", {0, 0, 1366, 768}, openbox, {1364, 743}, {1, 20, 1364, 743}},
      {"saved, a pixel too wide", {0, 0, 1366, 768}, openbox, {1365, 743}, {189, 21, 988, 741}},
      {"saved, fits only without the frame",
       {0, 0, 1366, 768},
       openbox,
       {1024, 768},
       {189, 21, 988, 741}},
      {"saved below the least size", {0, 0, 1366, 768}, noFrame, {200, 200}, {523, 264, 320, 240}},
      {"a tiny screen", {0, 0, 640, 480}, openbox, none, {18, 21, 604, 453}},
      {"smaller than the least size: the title bar stays on the screen",
       {0, 0, 300, 200},
       openbox,
       none,
       {1, 20, 320, 240}},
      {"the usable area unknown", {0, 0, 0, 0}, openbox, none, {1, 20, 640, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenRect window = windowRectFor(c.usable, c.borders, c.saved);
    EXPECT_EQ(window, c.expected);
    const bool leastFits = c.usable.width - c.borders.left - c.borders.right >= 320 &&
                           c.usable.height - c.borders.top - c.borders.bottom >= 240;
    if (!leastFits) continue;
    EXPECT_TRUE(frameInside(c.usable, c.borders, window));
    if (window.width != c.saved.width) {
      EXPECT_EQ(window.width * 3, window.height * 4);
    }
  }
}

}  // namespace
