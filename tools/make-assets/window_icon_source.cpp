// Writes the window icon's pixels as a C++ array.
#include "tools/make-assets/window_icon_source.h"

#include <cstdio>
#include <stdexcept>

namespace assetgen {

// Builds the whole source text in one string, with the side length as a constant and the pixels as
// a hex array, 16 bytes to a line.
std::string windowIconSource(const RgbaPicture& icon) {
  if (icon.widthPx != icon.heightPx) throw std::invalid_argument("the window icon is square");
  std::string source = "// The window's icon, " + std::to_string(icon.widthPx) +
                       " pixels square as RGBA bytes; " +
                       "written by make-assets.\n"
                       "#include \"host/sdl/window_icon.h\"\n\n"
                       "namespace host::sdl {\n\n"
                       "extern const int windowIconSidePx = " +
                       std::to_string(icon.widthPx) +
                       ";\n\n"
                       "extern const unsigned char windowIconRgba[] = {\n";
  constexpr size_t bytesALine = 16;
  for (size_t i = 0; i < icon.rgba.size(); ++i) {
    char byte[8];
    // An entry such as "0xff," takes five characters and the terminator, which fits the 8-byte
    // buffer.
    std::snprintf(byte, sizeof byte, "0x%02x,", icon.rgba[i]);
    source += i % bytesALine == 0 ? "    " : " ";
    source += byte;
    // Ends a line after its 16th byte and also after the very last one, so a short final line is
    // closed before the brace: 20 bytes break after indexes 15 and 19.
    if (i % bytesALine == bytesALine - 1 || i + 1 == icon.rgba.size()) source += "\n";
  }
  source += "};\n\n}  // namespace host::sdl\n";
  return source;
}

}  // namespace assetgen
