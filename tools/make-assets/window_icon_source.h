// The window's icon as C++ source: its pixels for the window host to compile in.
#pragma once

#include <string>

#include "tools/make-assets/png_writer.h"

namespace assetgen {

// A source file that defines host::sdl::windowIconSidePx and host::sdl::windowIconRgba (declared
// in host/sdl/window_icon.h) as the square `icon`.
std::string windowIconSource(const RgbaPicture& icon);

}  // namespace assetgen
