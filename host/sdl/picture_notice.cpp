// The notice over the picture: its box, its text in the console font, and where it goes.
#include "host/sdl/picture_notice.h"

#include <algorithm>

namespace host::sdl {
namespace {

// Builds a one-line notice as a grid of shades, finds where it lands on the picture and copies it,
// enlarged, into the caller's pixels. noticeImageFor knows nothing of window size or pixel format;
// noticePlaceIn takes its image and gives a cut rectangle and a whole-number scale. drawNotice
// trusts both without checking, so the place must have been worked out from the same image.
constexpr int glyphWidth = 8;
constexpr int glyphHeight = 16;
constexpr int paddingPx = 6;       // between the border and the text
constexpr int borderPx = 1;        // the box's frame
constexpr int marginPx = 8;        // between the picture's corner and the box, before enlarging
constexpr int rowsPerScale = 480;  // each 480 rows of picture enlarge the notice once more

}  // namespace

NoticeImage noticeImageFor(std::string_view text, NoticeGlyphs glyphs) {
  NoticeImage image;
  const int inset = borderPx + paddingPx;
  // The inset is 7, so six characters give 6 * 8 + 14 = 62 dots across and 30 down; empty text
  // still makes a box 14 wide.
  image.width = static_cast<int>(text.size()) * glyphWidth + 2 * inset;
  image.height = glyphHeight + 2 * inset;
  image.shades.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height),
                      NoticeShade::box);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const bool edge = x < borderPx || y < borderPx || x >= image.width - borderPx ||
                        y >= image.height - borderPx;
      if (edge) image.shades[static_cast<size_t>(y * image.width + x)] = NoticeShade::border;
    }
  }
  if (glyphs == nullptr) return image;
  for (size_t at = 0; at < text.size(); ++at) {
    // Plain char may be signed, and a code above 127 would then index before the font's start.
    const uint8_t* rows = glyphs[static_cast<unsigned char>(text[at])];
    for (int row = 0; row < glyphHeight; ++row) {
      for (int column = 0; column < glyphWidth; ++column) {
        if ((rows[row] & (0x80 >> column)) == 0) continue;
        const int x = inset + static_cast<int>(at) * glyphWidth + column;
        image.shades[static_cast<size_t>((inset + row) * image.width + x)] = NoticeShade::text;
      }
    }
  }
  return image;
}

NoticePlace noticePlaceIn(const ViewRect& view, const NoticeImage& image) {
  // The empty place has no rows, so drawNotice writes nothing for it.
  if (view.width <= 0 || view.height <= 0 || image.width == 0) return {};
  // Below 480 rows the division gives 0, which would shrink the box to nothing and make drawNotice
  // divide by zero.
  const int scale = std::max(1, view.height / rowsPerScale);
  const int x = view.x + marginPx * scale;
  const int y = view.y + marginPx * scale;
  // Cutting shortens the rectangle but keeps the scale: 400 dots in a 320-wide view at x 0 run
  // from 8 to 320, and the last 88 are dropped.
  const int right = std::min(x + image.width * scale, view.x + view.width);
  const int bottom = std::min(y + image.height * scale, view.y + view.height);
  if (right <= x || bottom <= y) return {};
  return {{x, y, right - x, bottom - y}, scale};
}

void drawNotice(const NoticeImage& image, const NoticePlace& place,
                const std::array<uint32_t, 3>& texels, uint32_t* pixels, int pitchTexels) {
  const SDL_Rect& rect = place.rect;
  for (int y = 0; y < rect.h; ++y) {
    // Dividing by the scale repeats dots: at scale 2, window rows 0 and 1 both read image row 0.
    const NoticeShade* source = image.shades.data() + static_cast<size_t>(y / place.scale) *
                                                          static_cast<size_t>(image.width);
    uint32_t* out = pixels + static_cast<ptrdiff_t>(rect.y + y) * pitchTexels + rect.x;
    for (int x = 0; x < rect.w; ++x) out[x] = texels[static_cast<size_t>(source[x / place.scale])];
  }
}

}  // namespace host::sdl
