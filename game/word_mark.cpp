// The title lettering above the street: KOPFLOS in straight double strokes and two tall O's.
#include <array>

#include "game/play_screen.h"
#include "platform/screen.h"

namespace {

constexpr int magenta = 5;
constexpr float oRadius = 15;
constexpr float oAspect = 2;  // upright: 15 pixels up and down, 7.5 across

// Letters stand from y 10 to 40, two pixels thick; the word runs from x 136 to 436.
constexpr std::array strokes = {
    // K: the arm three lines thick, the leg branching off it
    WordMarkLine{136, 10, 136, 40},
    WordMarkLine{137, 10, 137, 40},
    WordMarkLine{138, 27, 155, 10},
    WordMarkLine{139, 27, 156, 10},
    WordMarkLine{140, 27, 157, 10},
    WordMarkLine{146, 20, 156, 40},
    WordMarkLine{147, 20, 157, 40},
    // P
    WordMarkLine{229, 10, 229, 40},
    WordMarkLine{230, 10, 230, 40},
    WordMarkLine{231, 10, 246, 10},
    WordMarkLine{231, 11, 246, 11},
    WordMarkLine{246, 12, 246, 25},
    WordMarkLine{247, 12, 247, 25},
    WordMarkLine{231, 25, 245, 25},
    WordMarkLine{231, 26, 245, 26},
    // F
    WordMarkLine{276, 10, 276, 40},
    WordMarkLine{277, 10, 277, 40},
    WordMarkLine{278, 10, 295, 10},
    WordMarkLine{278, 11, 295, 11},
    WordMarkLine{278, 24, 291, 24},
    WordMarkLine{278, 25, 291, 25},
    // L
    WordMarkLine{325, 10, 325, 40},
    WordMarkLine{326, 10, 326, 40},
    WordMarkLine{327, 39, 343, 39},
    WordMarkLine{327, 40, 343, 40},
    // S: the outer corners cut off, so it does not read as a 5
    WordMarkLine{420, 10, 436, 10},
    WordMarkLine{420, 11, 436, 11},
    WordMarkLine{419, 10, 416, 13},
    WordMarkLine{419, 11, 417, 13},
    WordMarkLine{416, 14, 416, 24},
    WordMarkLine{417, 14, 417, 24},
    WordMarkLine{418, 24, 436, 24},
    WordMarkLine{418, 25, 436, 25},
    WordMarkLine{435, 26, 435, 36},
    WordMarkLine{436, 26, 436, 36},
    WordMarkLine{436, 37, 433, 40},
    WordMarkLine{435, 37, 433, 39},
    WordMarkLine{416, 39, 432, 39},
    WordMarkLine{416, 40, 432, 40},
};

constexpr std::array oCentresX = {float{193}, float{380}};

}  // namespace

std::span<const WordMarkLine> wordMarkLines() {
  return strokes;
}

std::span<const float> wordMarkOCentresX() {
  return oCentresX;
}

void drawWordMark() {
  for (const WordMarkLine& stroke : strokes) {
    drawLine(stroke.x1, stroke.y1, stroke.x2, stroke.y2, magenta);
  }
  for (const float centreX : oCentresX) {
    drawCircle(centreX, wordMarkCentreY, oRadius, magenta, oAspect);
  }
}
