// The night sky of the pictures: gradient, stars and the moon.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/make-assets/rgb_canvas.h"

namespace assetgen {

// One stop of a vertical colour gradient.
struct GradientStop {
  // The canvas row of the stop.
  int rowPx = 0;
  // The colour there.
  Rgb colour;
};

// Fills the whole canvas with a gradient through `stops` (sorted by row); above the first stop
// and below the last the end colours continue.
void paintSkyGradient(RgbCanvas& canvas, const std::vector<GradientStop>& stops);

// Scatters `count` stars above `lowestRowPx`, away from where `keepOut` says no.
void paintStars(RgbCanvas& canvas, uint32_t seed, int count, int lowestRowPx,
                const std::function<bool(int x, int y)>& keepOut);

// A full moon with a halo, dark seas and a darkened rim; `radiusPx` is the horizontal radius.
void paintMoon(RgbCanvas& canvas, double centreX, double centreY, double radiusPx);

}  // namespace assetgen
