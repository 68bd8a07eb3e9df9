// The town across the street: a far skyline and the row of houses facing the roof.
#pragma once

#include <cstdint>

#include "tools/make-assets/rgb_canvas.h"

namespace assetgen {

// A flat silhouette of distant roofs, a church spire and a chimney, reaching down to `bottomPx`,
// with a few small lit windows.
void paintFarSkyline(RgbCanvas& canvas, int bottomPx, Rgb silhouette, uint32_t seed);

// The houses opposite, standing on `groundPx`: façades lit from the street below, gabled and flat
// roofs, chimneys, rows of windows of which some are lit.
void paintStreetHouses(RgbCanvas& canvas, int groundPx, uint32_t seed);

}  // namespace assetgen
