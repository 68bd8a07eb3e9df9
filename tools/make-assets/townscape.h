// The town across the street: a far skyline and the row of houses facing the roof.
#pragma once

#include <cstdint>

#include "tools/make-assets/rgb_canvas.h"

namespace assetgen {

// How the far skyline is drawn.
struct SkylineStyle {
  // The flat colour of the roofs.
  Rgb silhouette;
  // About one window in this many is lit; 0 for none.
  int litWindowOneIn = 0;
  // Whether a church spire and a factory chimney rise above the roofs.
  bool landmarks = true;
};

// A flat silhouette of distant roofs reaching down to `bottomPx`.
void paintFarSkyline(RgbCanvas& canvas, int bottomPx, const SkylineStyle& style, uint32_t seed);

// The houses opposite, standing on `groundPx`: façades lit from the street below, gabled and flat
// roofs, chimneys, rows of windows of which some are lit.
void paintStreetHouses(RgbCanvas& canvas, int groundPx, uint32_t seed);

}  // namespace assetgen
