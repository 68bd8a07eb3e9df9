// The street seen from the rooftop: three buildings, a small chapel, the moon, the road and the
// double frame round it all.
#include "game/play_screen.h"
#include "platform/screen.h"

namespace {

constexpr int blue = 1;
constexpr int brown = 6;
constexpr int lightGrey = 7;
constexpr int white = 15;

}  // namespace

void drawStreetScene() {
  drawLine(90, 90, 128, 90, white);  // the tall building
  drawLine(90, 90, 90, 166, white);
  drawLine(128, 90, 128, 166, white);
  drawLine(129, 120, 310, 120, white);  // the long low building
  drawLine(310, 120, 310, 166, white);
  drawLine(420, 80, 460, 80, white);  // the tower
  drawLine(420, 81, 420, 166, white);
  drawLine(460, 166, 460, 81, white);
  fillBox(400, 145, 419, 166, lightGrey);  // the small grey building and its cross
  drawLine(409, 144, 409, 130, blue);
  drawLine(405, 134, 413, 134, blue);
  drawLine(72, 172, 550, 172, lightGrey);  // the street
  drawLine(72, 199, 550, 199, lightGrey);
  // The moon: concentric outlines close up into a disc.
  for (float radius = 1; radius <= 8; ++radius) drawCircle(510, 80, radius, lightGrey);
  for (float x = 75; x <= 540; x += 25) drawLine(x, 185, x + 15, 185, lightGrey);
  for (float x = 140; x <= 290; x += 12) {
    drawBox(x, 155, x + 6, 161, white);
    drawBox(x, 142, x + 6, 136, white);
  }
  for (float y = 100; y <= 155; y += 10) {
    drawBox(113, y, 119, y + 6, white);
    drawBox(100, y, 106, y + 6, white);
  }
  for (float x = 428; x <= 453; x += 6) drawLine(x, 90, x, 158, white);
  drawBox(70, 50, 551, 271, brown);
  drawBox(71, 51, 552, 272, brown);
}
