// Kopflos's own icon: the game's crosshair, pale and dark-rimmed, over a disc in the colours of
// the title's word-mark, as square pixels at any size and as scalable SVG.
#pragma once

#include <string>

#include "tools/make-assets/png_writer.h"

namespace assetgen {

// The icon sizes a desktop's hicolor theme looks for, in pixels a side.
inline constexpr int iconSidesPx[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The side of the window's own icon, compiled into the window host.
inline constexpr int windowIconSidePx = 64;

// The icon drawn `sidePx` pixels square, edges smoothed, transparent outside the disc.
RgbaPicture makeIcon(int sidePx);

// The same icon as an SVG document, 256 units square.
std::string makeIconSvg();

}  // namespace assetgen
