// Screen modes, drawing and image blocks in the emulated VGA memory.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// A copy of a screen rectangle: 16-bit width times bits per pixel, 16-bit height, then for each
// row and each plane ceil(width * bits / 8) bytes, leftmost pixel in the top bit.
struct ImageBlock {
  std::vector<uint8_t> bytes;
};

// How putImage combines a block with the screen.
enum class PutAction : uint8_t {
  orWith = 0,
  andWith = 1,
  invertedCopy = 2,
  copy = 3,
  exclusiveOr = 4
};

// Switches to mode 12 (640x480, 16 colours) or 13 (320x200, 256 colours); the current mode is kept.
void setScreenMode(int mode);
// Sets every pixel to 0 and the text cursor to (1, 1).
void clearScreen();
// A line between two points, both included; pixels off the screen are skipped.
void drawLine(double x1, double y1, double x2, double y2, int colour);
// The outline of the rectangle with corners (x1, y1) and (x2, y2).
void drawBox(double x1, double y1, double x2, double y2, int colour);
// The filled rectangle with corners (x1, y1) and (x2, y2).
void fillBox(double x1, double y1, double x2, double y2, int colour);
// A circle or, with an aspect, an ellipse; with a start angle only the arc from it to 2*pi.
void drawCircle(double x, double y, double radius, int colour, std::optional<double> aspect = {},
                std::optional<double> startRadians = {});
// Paints the 4-connected region around (x, y) up to pixels of `colour`.
void floodFill(double x, double y, int colour);
// An empty block big enough for a rectangle of the given size in the current mode.
ImageBlock makeImageBlock(int width, int height);
// Copies the rectangle with corners (x1, y1) and (x2, y2), both included, into `block`.
void grabImage(double x1, double y1, double x2, double y2, ImageBlock& block);
// Draws `block` with its top left at (x, y), combined with the screen by `action`.
void putImage(double x, double y, const ImageBlock& block, PutAction action);
