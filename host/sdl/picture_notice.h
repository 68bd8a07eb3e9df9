// A notice the window draws over the picture: a line of text in a box, as shades to be coloured
// in whatever pixel format the window draws in.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/sdl/viewport.h"

namespace host::sdl {

// A code page 437 font of 8x16 glyphs: 16 row bytes a code, the leftmost pixel in bit 7.
using NoticeGlyphs = const uint8_t (*)[16];

// What a pixel of a notice shows.
enum class NoticeShade : uint8_t { box, text, border };

// A notice's picture at one window pixel a dot, before it is enlarged for the window.
struct NoticeImage {
  int width = 0;
  int height = 0;
  std::vector<NoticeShade> shades;  // row by row
  friend bool operator==(const NoticeImage&, const NoticeImage&) = default;
};

// The colour of each shade, red, green and blue.
inline constexpr std::array<std::array<uint8_t, 3>, 3> noticeShadeRgb{{
    {24, 24, 40},     // box
    {255, 255, 255},  // text
    {170, 170, 200},  // border
}};

// `text` (one line, its bytes taken as code page 437) in `glyphs`, in a bordered box.
NoticeImage noticeImageFor(std::string_view text, NoticeGlyphs glyphs);

// Where a notice goes in the window, and how much it is enlarged.
struct NoticePlace {
  SDL_Rect rect{0, 0, 0, 0};  // in window pixels; empty when it is not drawn
  int scale = 1;              // window pixels a side for each of the image's
};

// Where a notice goes over the picture at `view`: its top left corner, enlarged with the picture
// (once for a picture up to 959 rows high, twice from 960 on ...), cut to the picture.
NoticePlace noticePlaceIn(const ViewRect& view, const NoticeImage& image);

// Draws `image` as `place` says into pixels that begin at `pixels`, rows `pitchTexels` apart,
// each shade as the texel `texels` gives it.
void drawNotice(const NoticeImage& image, const NoticePlace& place,
                const std::array<uint32_t, 3>& texels, uint32_t* pixels, int pitchTexels);

}  // namespace host::sdl
