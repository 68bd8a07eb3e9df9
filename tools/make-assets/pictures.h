// The game's two full-screen pictures, ready to be written as PCX files.
#pragma once

#include <vector>

#include "tools/make-assets/indexed_picture.h"
#include "tools/make-assets/palette_reduction.h"

namespace assetgen {

// Width and height of both pictures: the 320 x 200 mode they are shown in.
inline constexpr int pictureWidthPx = 320;
inline constexpr int pictureHeightPx = 200;

// Palette entries 15 and 16 stay light in both pictures: the game prints text in those colours
// over their palettes (the credits page, and messages over the title).
const std::vector<PinnedColour>& lightTextColours();

// "dat1.pcx": the name over a night street seen from a rooftop, with the maker's credit.
IndexedPicture makeTitlePicture();

// "chooser.pcx": the menu offering 1 to play, 2 for the story and controls, 3 for the credits.
IndexedPicture makeChooserPicture();

}  // namespace assetgen
