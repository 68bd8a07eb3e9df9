// Checks and conversions the screen, drawing and text operations share (not for the program).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "machine/machine.h"
#include "machine/vga.h"
#include "platform/platform.h"
#include "platform/program_end.h"

namespace screen_access {

// Coordinates are held this far off the screen at most, so that integer arithmetic never
// overflows; nothing that far out can be seen, and lines keep their slope closely enough.
inline constexpr double coordinateLimit = 1.0e8;

// The VGA of the attached machine; there is nothing to draw on in text mode.
inline machine::Vga& drawableVga() {
  machine::Vga& vga = theMachine().vga();
  if (vga.mode() == machine::VideoMode::text) illegalFunctionCall();
  return vga;
}

// A colour number the current mode can show, else the program ends.
inline uint8_t checkedColour(const machine::Vga& vga, int colour) {
  if (colour < 0 || colour >= vga.colourCount()) illegalFunctionCall();
  return static_cast<uint8_t>(colour);
}

// A coordinate rounded to the nearest integer (halves to even), held within coordinateLimit.
inline int64_t pixelCoordinate(double value) {
  if (std::isnan(value)) illegalFunctionCall();
  return static_cast<int64_t>(std::nearbyint(std::clamp(value, -coordinateLimit, coordinateLimit)));
}

// Whether a pixel lies on the screen.
inline bool onScreen(const machine::Vga& vga, int64_t x, int64_t y) {
  return x >= 0 && y >= 0 && x < vga.width() && y < vga.height();
}

// Sets a pixel if it lies on the screen.
inline void plotClipped(machine::Vga& vga, int64_t x, int64_t y, uint8_t colour) {
  if (onScreen(vga, x, y)) vga.setPixel(static_cast<int>(x), static_cast<int>(y), colour);
}

}  // namespace screen_access
