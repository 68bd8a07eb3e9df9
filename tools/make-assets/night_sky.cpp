// Sky gradient, stars and moon.
#include "tools/make-assets/night_sky.h"

#include <algorithm>
#include <cmath>

#include "tools/make-assets/prng.h"

namespace assetgen {

// Paints a night sky in layers on one shared canvas. The gradient overwrites every row, so it has
// to come first; stars and moon then mix with whatever is already there. Star positions come from
// a seeded generator, while the moon is sampled several times per pixel to smooth its edge.
void paintSkyGradient(RgbCanvas& canvas, const std::vector<GradientStop>& stops) {
  for (int y = 0; y < canvas.height(); ++y) {
    // Rows above the first stop keep this colour, so the list needs at least one stop.
    Rgb colour = stops.front().colour;
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
      // The range is half-open, so two stops on one row never match and the division below cannot
      // be by zero. With stops at rows 0 and 100, row 25 mixes a quarter of the second colour.
      if (y >= stops[i].rowPx && y < stops[i + 1].rowPx) {
        const double amount =
            static_cast<double>(y - stops[i].rowPx) / (stops[i + 1].rowPx - stops[i].rowPx);
        colour = mix(stops[i].colour, stops[i + 1].colour, amount);
      }
    }
    if (y >= stops.back().rowPx) colour = stops.back().colour;
    canvas.fillRect(0, y, canvas.width(), 1, colour);
  }
}

void paintStars(RgbCanvas& canvas, uint32_t seed, int count, int lowestRowPx,
                const std::function<bool(int, int)>& keepOut) {
  Prng random(seed);
  int placed = 0;
  // The cap of 20 attempts per star ends the loop even if keepOut refuses every spot; fewer stars
  // are placed then.
  for (int attempt = 0; placed < count && attempt < count * 20; ++attempt) {
    // On a canvas 320 wide this gives 2..317, which leaves room for a big star's side arms.
    const int x = 2 + static_cast<int>(random.next() % static_cast<uint32_t>(canvas.width() - 4));
    const int y = 1 + static_cast<int>(random.next() % static_cast<uint32_t>(lowestRowPx - 1));
    const double brightness = 0.35 + 0.65 * random.unit() * random.unit();
    const bool big = random.next() % 7 == 0;
    if (keepOut(x, y)) continue;
    // Stars lean slightly blue or yellow, as real ones do.
    const Rgb tint = random.next() % 2 == 0 ? Rgb{0.85, 0.9, 1.0} : Rgb{1.0, 0.95, 0.8};
    canvas.set(x, y, mix(canvas.at(x, y), tint, big ? 1.0 : brightness));
    if (big) {
      for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        canvas.set(x + dx, y + dy, mix(canvas.at(x + dx, y + dy), tint, 0.4));
      }
    }
    ++placed;
  }
}

namespace {

// Darkening of the moon's face at a point given in radii from its centre: seas and craters.
double moonSeas(double u, double v) {
  struct Sea {
    double u, v, radius, depth;
  };
  static constexpr Sea seas[] = {{-0.30, -0.28, 0.34, 0.22}, {0.18, -0.38, 0.26, 0.18},
                                 {0.05, 0.05, 0.30, 0.16},   {-0.42, 0.30, 0.22, 0.14},
                                 {0.40, 0.35, 0.16, 0.12},   {0.52, -0.05, 0.12, 0.10}};
  double darkening = 0;
  for (const Sea& sea : seas) {
    const double du = u - sea.u;
    const double dv = v - sea.v;
    // Each sea fades as a Gaussian: full depth at its centre, about 37% of it one radius away.
    darkening += sea.depth * std::exp(-(du * du + dv * dv) / (sea.radius * sea.radius));
  }
  // Overlapping seas add up, so the cap keeps at least 65% of the light.
  return std::min(darkening, 0.35);
}

}  // namespace

void paintMoon(RgbCanvas& canvas, double centreX, double centreY, double radiusPx) {
  // The vertical radius is divided by the pixel aspect so the moon looks round on pixels that
  // aren't square.
  const double radiusY = radiusPx / pixelAspect;
  canvas.addGlow(centreX, centreY, radiusPx * 3.2, radiusY * 3.2, rgb255(34, 34, 48));
  canvas.addGlow(centreX, centreY, radiusPx * 1.6, radiusY * 1.6, rgb255(40, 38, 42));
  const Rgb face = rgb255(250, 244, 216);
  constexpr int samplesPerAxis = 4;
  // The casts drop fractions, so one extra pixel on each side keeps partly covered edges in the
  // loop.
  for (int y = static_cast<int>(centreY - radiusY) - 1;
       y <= static_cast<int>(centreY + radiusY) + 1; ++y) {
    for (int x = static_cast<int>(centreX - radiusPx) - 1;
         x <= static_cast<int>(centreX + radiusPx) + 1; ++x) {
      int covered = 0;
      for (int sy = 0; sy < samplesPerAxis; ++sy) {
        for (int sx = 0; sx < samplesPerAxis; ++sx) {
          const double u = (x + (sx + 0.5) / samplesPerAxis - centreX) / radiusPx;
          const double v = (y + (sy + 0.5) / samplesPerAxis - centreY) / radiusY;
          if (u * u + v * v <= 1.0) ++covered;
        }
      }
      if (covered == 0) continue;
      const double u = (x + 0.5 - centreX) / radiusPx;
      const double v = (y + 0.5 - centreY) / radiusY;
      // An edge pixel can be partly covered while its centre lies outside the disc, hence the
      // clamp to 1.
      const double rim = std::min(1.0, u * u + v * v);
      const double light = (1.0 - 0.22 * rim * rim) * (1.0 - moonSeas(u, v));
      Rgb colour = scaled(face, light);
      colour.blue *= 0.97 + 0.03 * light;  // the seas are a touch warmer grey
      // Coverage serves as opacity: 8 of 16 samples inside blends the face in at one half.
      canvas.blend(x, y, colour, static_cast<double>(covered) / (samplesPerAxis * samplesPerAxis));
    }
  }
}

}  // namespace assetgen
