// Reduction of a true-colour canvas to a 256-colour picture for the VGA DAC.
#pragma once

#include <vector>

#include "tools/make-assets/indexed_picture.h"
#include "tools/make-assets/rgb_canvas.h"

namespace assetgen {

// A palette entry whose place and colour are fixed, because the game relies on them.
struct PinnedColour {
  // The palette index, 1..255 (entry 0 is always black).
  int index = 0;
  // The colour; canvas pixels of exactly this colour use this entry.
  Rgb colour;
};

// The highest DAC level the loader can reach: it divides each byte by 4.1, so 255 gives 62.
inline constexpr int highestDacLevel = 62;

// The file byte that the loader turns into DAC `level` (0..62): the smallest v with
// floor(v / 4.1) == level, so other viewers show nearly the same colour.
int byteForDacLevel(int level);

// The canvas in at most 256 colours: entry 0 black, the pinned entries where asked, and the rest
// chosen by median cut over the canvas colours at DAC precision, sorted dark to light.
IndexedPicture reduceToPalette(const RgbCanvas& canvas, const std::vector<PinnedColour>& pinned);

}  // namespace assetgen
