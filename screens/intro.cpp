// The intro: four lines, each riding a travelling, growing sine wave while it fades to black.
#include "screens/intro.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "platform/screen.h"
#include "platform/services.h"
#include "platform/text.h"
#include "screens/palette.h"

namespace {

constexpr int passesPerLine = 1064;
// Each line stays about four seconds, the same on every machine.
constexpr double lineSeconds = 4.0;
constexpr int introBaseY = 80;
constexpr float introStepDegrees = 10.0f;
constexpr int stagingRow = 2;
constexpr int stagingColumn = 1;
constexpr int screenWidthPx = 320;
constexpr int cellWidthPx = 8;

}  // namespace

void playIntro() {
  const std::string lines[] = {
      "Die Hölle ist gleich nebenan"_cp437,
      "Sie warten auf den Tod"_cp437,
      "Sie werden ihn bald finden"_cp437,
      "Der neueste Shocker von Kollerbruch"_cp437,
  };
  // Each line starts on a black screen with the default grey ramp it fades along.
  for (const std::string& line : lines) {
    clearScreen();
    restorePalette();
    waveText(line, introBaseY, introStepDegrees);
  }
}

void waveText(std::string_view text, int baseY, float stepDegrees) {
  float amplitude = 10.0f;
  float phase = 0.0f;
  float colourLevel = 31.0f;
  int passCount = 0;
  // The glyph cell with two blank rows above and below and a blank column to its right: the
  // margin wipes out the character's previous place, as the wave moves at most 2 pixels a pass.
  ImageBlock glyphBlock = makeImageBlock(9, 12);
  const int characterCount = static_cast<int>(text.size());
  const int x0 = std::abs(characterCount * cellWidthPx / 2 - screenWidthPx / 2);

  while (passCount < passesPerLine) {
    for (int i = 0; i < characterCount; ++i) {
      setTextColour(static_cast<int>(std::floor(colourLevel)));
      // Every character is rendered in the staging cell at the top left and copied from there.
      setTextCursor(stagingRow, stagingColumn);
      printText(text.substr(static_cast<size_t>(i), 1), true);
      grabImage(0, 6, 8, 17, glyphBlock);
      const float degrees = static_cast<float>(i) * stepDegrees + phase;
      const double wave =
          std::sin(degrees * std::numbers::pi / 180.0) * amplitude + static_cast<double>(baseY);
      // Rounded to the nearest row, halves to the even one.
      const double y = std::nearbyint(wave);
      const int x = cellWidthPx * i + x0;
      putImage(x, y, glyphBlock, PutAction::copy);
    }
    amplitude += 0.05f;
    phase += 1.0f;
    if (phase > 360.0f) phase = 0.0f;
    ++passCount;
    colourLevel -= 0.014f;
    pace(lineSeconds / passesPerLine);
  }
}
