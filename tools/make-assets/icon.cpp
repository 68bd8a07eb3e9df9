// The icon: one description of disc, bevel and crosshair, drawn as pixels and written as SVG.
#include "tools/make-assets/icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "tools/make-assets/rgb_canvas.h"
#include "tools/make-assets/title_lettering.h"

namespace assetgen {
namespace {

// The design is laid out on 256 units a side, the largest icon's pixels.
constexpr double designSide = 256;
constexpr double centre = designSide / 2;
constexpr double rimRadius = 120;
constexpr double discRadius = 112;
constexpr double bevelWidth = 10;
// The crosshair: a ring and four arms through it that leave the centre open, as the game's do.
constexpr double ringRadius = 62;
constexpr double armOuter = 100;
// The bevel's light falls from the upper left, as on the title's letters.
constexpr double lightX = 0.6;
constexpr double lightY = 0.8;
constexpr double highlightAlpha = 0.75;
constexpr double shadeAlpha = 0.9;
// Samples a pixel side for the smallest icon; larger icons take fewer, down to 4.
constexpr int samplesFor16Px = 16;

const TitleStyle wordMark;
// The crosshair takes the pale cream of the title's credit line, which stands out on the red.
const Rgb crosshairColour = rgb255(232, 224, 198);

// The crosshair's line widths and open centre in design units. Below 100 pixels a side the arms
// snap to whole pixels, at least two wide with a rim of one, and the ring keeps a pixel's width,
// or a small icon would blur them away.
struct LineWidths {
  double armHalf = 7;
  double armRim = 5;
  double ringHalf = 7;
  double ringRim = 5;
  double inner = 24;
};

LineWidths lineWidthsFor(double unitsPerPx) {
  const LineWidths design;
  if (designSide / unitsPerPx >= 100) return design;
  const auto wholePx = [&](double units, double leastPx) {
    return std::max(leastPx, std::round(units / unitsPerPx)) * unitsPerPx;
  };
  const auto atLeastPx = [&](double units, double leastPx) {
    return std::max(units, leastPx * unitsPerPx);
  };
  return {wholePx(design.armHalf, 1), wholePx(design.armRim, 1), atLeastPx(design.ringHalf, 0.5),
          atLeastPx(design.ringRim, 0.5), wholePx(design.inner, 2)};
}

// One coat of the crosshair: the pale lines, or the wider dark rim under them.
struct Coat {
  double inner = 0;
  double armHalf = 0;
  double ringHalf = 0;
  // How much longer than the lines the arms are at each end.
  double growth = 0;
};

Coat paleCoat(const LineWidths& widths) {
  return {widths.inner, widths.armHalf, widths.ringHalf, 0};
}

Coat rimCoat(const LineWidths& widths) {
  return {widths.inner, widths.armHalf + widths.armRim, widths.ringHalf + widths.ringRim,
          widths.armRim};
}

struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  bool contains(double x, double y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
};

// The four arms of `coat`, above, below, left and right of the open centre.
std::array<Box, 4> arms(const Coat& coat) {
  const double across0 = centre - coat.armHalf;
  const double across1 = centre + coat.armHalf;
  const double near0 = centre - coat.inner + coat.growth;
  const double near1 = centre + coat.inner - coat.growth;
  const double far0 = centre - armOuter - coat.growth;
  const double far1 = centre + armOuter + coat.growth;
  return {Box{across0, far0, across1, near0}, Box{across0, near1, across1, far1},
          Box{far0, across0, near0, across1}, Box{near1, across0, far1, across1}};
}

// Whether (x, y) is on `coat`.
bool onCoat(double x, double y, const Coat& coat) {
  if (std::abs(std::hypot(x - centre, y - centre) - ringRadius) < coat.ringHalf) return true;
  for (const Box& arm : arms(coat)) {
    if (arm.contains(x, y)) return true;
  }
  return false;
}

// Where (x, y) lies along the light's axis across the disc: 0 at the lit edge, 1 at the shaded.
double alongLight(double x, double y) {
  return ((x - centre) * lightX + (y - centre) * lightY + discRadius) / (2 * discRadius);
}

struct Paint {
  Rgb colour;
  double alpha = 0;
};

// The icon's colour at design point (x, y), one layer over the other.
Paint paintAt(double x, double y, const LineWidths& widths) {
  if (onCoat(x, y, paleCoat(widths))) return {crosshairColour, 1};
  if (onCoat(x, y, rimCoat(widths))) return {wordMark.outline, 1};
  const double radius = std::hypot(x - centre, y - centre);
  if (radius >= rimRadius) return {};
  if (radius >= discRadius) return {wordMark.outline, 1};
  const double depth = (y - (centre - discRadius)) / (2 * discRadius);
  Rgb fill = mix(wordMark.top, wordMark.bottom, depth);
  if (radius >= discRadius - bevelWidth) {
    const double along = alongLight(x, y);
    fill = along < 0.5 ? mix(fill, wordMark.highlight, highlightAlpha * (1 - 2 * along))
                       : mix(fill, wordMark.shade, shadeAlpha * (2 * along - 1));
  }
  return {fill, 1};
}

uint8_t toByte(double value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

std::string hex(Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", toByte(colour.red), toByte(colour.green),
                toByte(colour.blue));
  return text;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The boxes as one path of rectangles.
std::string boxesPath(const std::array<Box, 4>& boxes) {
  std::string path;
  for (const Box& box : boxes) {
    path += "M" + number(box.left) + " " + number(box.top) + "H" + number(box.right) + "V" +
            number(box.bottom) + "H" + number(box.left) + "Z";
  }
  return path;
}

}  // namespace

RgbaPicture makeIcon(int sidePx) {
  if (sidePx <= 0) throw std::invalid_argument("icon needs a positive size");
  const int samples = std::max(4, samplesFor16Px * 16 / sidePx);
  const double unitsPerPx = designSide / sidePx;
  const LineWidths widths = lineWidthsFor(unitsPerPx);
  RgbaPicture icon{sidePx, sidePx, std::vector<uint8_t>(static_cast<size_t>(sidePx) * sidePx * 4)};
  for (int py = 0; py < sidePx; ++py) {
    for (int px = 0; px < sidePx; ++px) {
      // Colours are summed weighed by their cover, so a half-covered edge keeps its own colour.
      double red = 0;
      double green = 0;
      double blue = 0;
      double cover = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const Paint paint = paintAt((px + (sx + 0.5) / samples) * unitsPerPx,
                                      (py + (sy + 0.5) / samples) * unitsPerPx, widths);
          red += paint.colour.red * paint.alpha;
          green += paint.colour.green * paint.alpha;
          blue += paint.colour.blue * paint.alpha;
          cover += paint.alpha;
        }
      }
      uint8_t* pixel = &icon.rgba[(static_cast<size_t>(py) * sidePx + px) * 4];
      if (cover > 0) {
        pixel[0] = toByte(red / cover);
        pixel[1] = toByte(green / cover);
        pixel[2] = toByte(blue / cover);
      }
      pixel[3] = toByte(cover / (samples * samples));
    }
  }
  return icon;
}

std::string makeIconSvg() {
  const std::string side = number(designSide);
  const std::string middle = number(centre);
  const auto circle = [&](double radius, const std::string& attributes) {
    return "  <circle cx=\"" + middle + "\" cy=\"" + middle + "\" r=\"" + number(radius) + "\" " +
           attributes + "/>\n";
  };
  const auto stop = [](double offset, Rgb colour, double opacity) {
    return "      <stop offset=\"" + number(offset) + "\" stop-color=\"" + hex(colour) +
           "\" stop-opacity=\"" + number(opacity) + "\"/>\n";
  };
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side +
      "\">\n"
      "  <title>Kopflos</title>\n  <defs>\n";
  svg += "    <linearGradient id=\"fill\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" +
         number(centre - discRadius) + "\" x2=\"0\" y2=\"" + number(centre + discRadius) + "\">\n" +
         stop(0, wordMark.top, 1) + stop(1, wordMark.bottom, 1) + "    </linearGradient>\n";
  svg += "    <linearGradient id=\"bevel\" gradientUnits=\"userSpaceOnUse\" x1=\"" +
         number(centre - lightX * discRadius) + "\" y1=\"" + number(centre - lightY * discRadius) +
         "\" x2=\"" + number(centre + lightX * discRadius) + "\" y2=\"" +
         number(centre + lightY * discRadius) + "\">\n" +
         stop(0, wordMark.highlight, highlightAlpha) + stop(0.5, wordMark.highlight, 0) +
         stop(0.5, wordMark.shade, 0) + stop(1, wordMark.shade, shadeAlpha) +
         "    </linearGradient>\n  </defs>\n";
  svg += circle(rimRadius, "fill=\"" + hex(wordMark.outline) + "\"");
  svg += circle(discRadius, "fill=\"url(#fill)\"");
  svg += circle(discRadius - bevelWidth / 2,
                "fill=\"none\" stroke=\"url(#bevel)\" stroke-width=\"" + number(bevelWidth) + "\"");
  // The crosshair twice: wide in the rim's colour, then narrow in its own.
  const LineWidths widths;
  const auto coat = [&](const Coat& lines, Rgb colour) {
    return circle(ringRadius, "fill=\"none\" stroke=\"" + hex(colour) + "\" stroke-width=\"" +
                                  number(2 * lines.ringHalf) + "\"") +
           "  <path d=\"" + boxesPath(arms(lines)) + "\" fill=\"" + hex(colour) + "\"/>\n";
  };
  svg += coat(rimCoat(widths), wordMark.outline);
  svg += coat(paleCoat(widths), crosshairColour);
  svg += "</svg>\n";
  return svg;
}

}  // namespace assetgen
