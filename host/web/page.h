// What the web host asks of its page: the page's clock, canvas, sound and keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace host::web {

// One event of the page: a key going down or up, or the page losing the keyboard.
struct PageEvent {
  enum class Kind { keyDown, keyUp, focusLost };
  Kind kind = Kind::keyDown;
  std::string key;   // what the layout made of the key
  std::string code;  // the key's place on the keyboard
  bool ctrl = false;
  bool alt = false;
  bool whenTaken = false;  // a release that waits until the program has taken the key
};

// Seconds of the page's monotonic clock, real time.
double pageSeconds();

// Whether the page asks for fast forward: Tab held, or the bar's button turned on.
bool pageFastForward();

// The page's canvas in device pixels, and a count of the times it stopped showing what was
// drawn on it (a new size, or another run's picture): each change asks for a whole drawing.
struct PageCanvas {
  int width = 0;  // 0 when this run does not draw on the canvas
  int height = 0;
  int changes = 0;
  bool operator==(const PageCanvas&) const = default;
};

// The canvas this run draws on, as it is now.
PageCanvas pageCanvas();

// Puts `rgba` (`rowCount` rows of `width` pixels, 4 bytes each, `width` the canvas's) on the
// page's canvas from row `firstRow` down.
void drawOnPage(std::span<const uint8_t> rgba, int width, int firstRow, int rowCount);

// Hands sample bytes (8-bit unsigned, left/right interleaved when stereo) to the page's sound.
void queueOnPage(std::span<const uint8_t> bytes, int rateHz, int channelCount);

// The card's speaker went on or off.
void speakerOnPage(bool on);

// The page's next keyboard event, none when it has no more.
std::optional<PageEvent> nextPageEvent();

// Gives the page control for `seconds` or until its next keyboard event, whichever is first.
void sleepOnPage(double seconds);

}  // namespace host::web
