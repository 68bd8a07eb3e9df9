// The true-colour canvas and its drawing operations.
#include "tools/make-assets/rgb_canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {

// Holds a picture as rows of floating-point colours and paints shapes into it. Shapes end in a
// per-pixel operation that overwrites, blends or adds light, and each of these drops positions off
// the canvas, so callers may draw past the edges. Later painting works on what is already there,
// so the order of calls decides the result.
Rgb mix(Rgb from, Rgb to, double amount) {
  return {from.red + (to.red - from.red) * amount, from.green + (to.green - from.green) * amount,
          from.blue + (to.blue - from.blue) * amount};
}

Rgb scaled(Rgb colour, double factor) {
  return {colour.red * factor, colour.green * factor, colour.blue * factor};
}

Rgb rgb255(int red, int green, int blue) {
  return {red / 255.0, green / 255.0, blue / 255.0};
}

RgbCanvas::RgbCanvas(int widthPxIn, int heightPxIn, Rgb background)
    : widthPx(widthPxIn), heightPx(heightPxIn) {
  if (widthPx <= 0 || heightPx <= 0) throw std::invalid_argument("canvas needs a positive size");
  // Pixels lie row by row, so (x, y) is at y * widthPx + x; the cast makes the multiplication run
  // in size_t.
  pixels.assign(static_cast<size_t>(widthPx) * heightPx, background);
}

// There is no range check here, unlike in the writing operations: test with contains() first if
// the position may be outside.
Rgb RgbCanvas::at(int x, int y) const {
  return pixels[static_cast<size_t>(y) * widthPx + x];
}

void RgbCanvas::set(int x, int y, Rgb colour) {
  if (contains(x, y)) pixels[static_cast<size_t>(y) * widthPx + x] = colour;
}

void RgbCanvas::blend(int x, int y, Rgb colour, double alpha) {
  if (!contains(x, y) || alpha <= 0) return;
  Rgb& pixel = pixels[static_cast<size_t>(y) * widthPx + x];
  // Capping alpha at 1 keeps mix from going beyond the target colour.
  pixel = mix(pixel, colour, std::min(alpha, 1.0));
}

void RgbCanvas::add(int x, int y, Rgb light) {
  if (!contains(x, y)) return;
  Rgb& pixel = pixels[static_cast<size_t>(y) * widthPx + x];
  pixel = {std::min(1.0, pixel.red + light.red), std::min(1.0, pixel.green + light.green),
           std::min(1.0, pixel.blue + light.blue)};
}

void RgbCanvas::fillRect(int x, int y, int w, int h, Rgb colour) {
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) set(column, row, colour);
  }
}

void RgbCanvas::fillVerticalGradient(int x, int y, int w, int h, Rgb top, Rgb bottom) {
  for (int row = 0; row < h; ++row) {
    // Dividing by h - 1 makes the last row exactly `bottom`: five rows get 0, 0.25, 0.5, 0.75 and
    // 1. A single row gets `top` and avoids dividing by zero.
    const double amount = h > 1 ? static_cast<double>(row) / (h - 1) : 0.0;
    fillRect(x, y + row, w, 1, mix(top, bottom, amount));
  }
}

void RgbCanvas::fillShape(int left, int top, int right, int bottom,
                          const std::function<bool(double, double)>& inside, Rgb colour) {
  constexpr int samplesPerAxis = 4;
  for (int y = std::max(top, 0); y <= std::min(bottom, heightPx - 1); ++y) {
    for (int x = std::max(left, 0); x <= std::min(right, widthPx - 1); ++x) {
      int covered = 0;
      for (int sy = 0; sy < samplesPerAxis; ++sy) {
        for (int sx = 0; sx < samplesPerAxis; ++sx) {
          if (inside(x + (sx + 0.5) / samplesPerAxis, y + (sy + 0.5) / samplesPerAxis)) ++covered;
        }
      }
      // The covered share becomes the opacity: 8 of 16 samples inside give 0.5, and none leave the
      // pixel untouched.
      blend(x, y, colour, static_cast<double>(covered) / (samplesPerAxis * samplesPerAxis));
    }
  }
}

void RgbCanvas::fillEllipse(double centreX, double centreY, double radiusX, double radiusY,
                            Rgb colour) {
  // Rounding outwards keeps partly covered edge pixels inside the box.
  fillShape(
      static_cast<int>(std::floor(centreX - radiusX)),
      static_cast<int>(std::floor(centreY - radiusY)),
      static_cast<int>(std::ceil(centreX + radiusX)),
      static_cast<int>(std::ceil(centreY + radiusY)),
      [=](double x, double y) {
        const double dx = (x - centreX) / radiusX;
        const double dy = (y - centreY) / radiusY;
        return dx * dx + dy * dy <= 1.0;
      },
      colour);
}

void RgbCanvas::addGlow(double centreX, double centreY, double radiusX, double radiusY, Rgb light) {
  for (int y = static_cast<int>(centreY - radiusY); y <= static_cast<int>(centreY + radiusY) + 1;
       ++y) {
    for (int x = static_cast<int>(centreX - radiusX); x <= static_cast<int>(centreX + radiusX) + 1;
         ++x) {
      const double dx = (x + 0.5 - centreX) / radiusX;
      const double dy = (y + 0.5 - centreY) / radiusY;
      const double distance = std::sqrt(dx * dx + dy * dy);
      if (distance >= 1.0) continue;
      // Squaring makes the light fall off quickly near the centre and gently at the rim: halfway
      // out, a quarter is left.
      const double strength = (1.0 - distance) * (1.0 - distance);
      add(x, y, scaled(light, strength));
    }
  }
}

void RgbCanvas::fillPolygon(const std::vector<std::pair<double, double>>& corners, Rgb colour) {
  if (corners.size() < 3) return;
  for (int y = 0; y < heightPx; ++y) {
    const double sampleY = y + 0.5;
    std::vector<double> crossings;
    for (size_t i = 0; i < corners.size(); ++i) {
      const auto [x0, y0] = corners[i];
      const auto [x1, y1] = corners[(i + 1) % corners.size()];
      // Counting one end of an edge but not the other makes a corner shared by two edges count
      // properly. Horizontal edges never pass this test, so the division below is never by zero.
      if ((y0 <= sampleY && y1 > sampleY) || (y1 <= sampleY && y0 > sampleY)) {
        crossings.push_back(x0 + (sampleY - y0) * (x1 - x0) / (y1 - y0));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Pixels are filled from the left crossing up to, but not including, the right one, judged
      // by their centres. Crossings at 2.3 and 5.5 fill 2 to 4, as the centre of pixel 5 lies on
      // the right edge; a polygon adjoining there takes it without overlap.
      const int first = static_cast<int>(std::ceil(crossings[i] - 0.5));
      const int last = static_cast<int>(std::ceil(crossings[i + 1] - 0.5)) - 1;
      for (int x = first; x <= last; ++x) set(x, y, colour);
    }
  }
}

}  // namespace assetgen
