// Writes a kept frame as an indexed-colour PNG through libpng.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/file_closer.h"
#include "host/native_file.h"
#include "shot/shot_png.h"

namespace host {
namespace {

// Owns libpng's write state.
struct PngWriteState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriteState() { png_destroy_write_struct(&png, &info); }
};

// libpng reports errors here; the message is kept and control goes back to the setjmp.
void keepPngError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// The libpng calls that may jump back on error. Every object with a destructor is made by the
// caller, so the jump skips none.
bool encodePng(PngWriteState& state, std::FILE* file, const ShotFrame& frame,
               const png_color* palette, int paletteSize, png_bytep* rows) {
  if (setjmp(png_jmpbuf(state.png))) return false;
  png_init_io(state.png, file);
  png_set_IHDR(state.png, state.info, static_cast<png_uint_32>(frame.width),
               static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(state.png, state.info, palette, paletteSize);
  png_write_info(state.png, state.info);
  png_write_image(state.png, rows);
  png_write_end(state.png, nullptr);
  return true;
}

}  // namespace

void writeShotPng(const std::filesystem::path& path, const ShotFrame& frame) {
  const int paletteSize = shotPaletteSize(frame);
  std::vector<png_color> palette(static_cast<std::size_t>(paletteSize));
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {frame.paletteRgb[i * 3], frame.paletteRgb[i * 3 + 1],
                  frame.paletteRgb[i * 3 + 2]};
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    // libpng takes row pointers that are not const but only reads them when writing.
    rows[y] =
        const_cast<png_bytep>(frame.pixels.data() + y * static_cast<std::size_t>(frame.width));
  }

  const std::string shown = host::utf8Of(path);
  std::unique_ptr<std::FILE, host::FileCloser> file(host::openFile(path, "wb"));
  if (!file) throw Stop{1, "cannot write shot '" + shown + "': " + std::strerror(errno)};
  std::string error = "out of memory";
  PngWriteState state;
  state.png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, keepPngError, ignorePngWarning);
  if (state.png != nullptr) state.info = png_create_info_struct(state.png);
  const bool encoded = state.info != nullptr && encodePng(state, file.get(), frame, palette.data(),
                                                          paletteSize, rows.data());
  // A failed write was said as libpng's "Write Error" or as "write failed": the reason is errno's.
  if (!encoded && std::ferror(file.get())) error = std::strerror(errno);
  const bool closed = std::fclose(file.release()) == 0;
  if (encoded && !closed) error = std::strerror(errno);
  if (!encoded || !closed) throw Stop{1, "cannot write shot '" + shown + "': " + error};
}

}  // namespace host
