// The street below the roof: pavement, road, lamps, the figures on it, and the roof's own edge.
#pragma once

#include <cstdint>

#include "tools/make-assets/rgb_canvas.h"

namespace assetgen {

// Pavement from `pavementTopPx` to the kerb at `kerbTopPx`, then the road down to the bottom.
void paintStreet(RgbCanvas& canvas, int pavementTopPx, int kerbTopPx);

// A street lamp standing at `x` on the pavement at `groundPx`, with its pool of yellow light.
void paintStreetLamp(RgbCanvas& canvas, int x, int groundPx);

// A passer-by in a coat, standing with feet at (x, groundPx).
void paintPasserBy(RgbCanvas& canvas, int x, int groundPx);

// A sheep facing left, hooves at (x, groundPx).
void paintSheep(RgbCanvas& canvas, int x, int groundPx);

// The parapet of the roof the player stands on: a moonlit coping over brickwork, from `topPx`
// to the bottom of the canvas.
void paintRoofEdge(RgbCanvas& canvas, int topPx, uint32_t seed);

}  // namespace assetgen
