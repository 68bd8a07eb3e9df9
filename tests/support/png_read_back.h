// The tests' one PNG reader: libpng reads a file back exactly as stored, every fault an error or
// a kept warning.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A PNG as stored: its header, its palette, its rows' bytes and what libpng warned of.
struct ReadPng {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = 0;
  std::vector<uint8_t> palette;  // red, green, blue per entry
  std::vector<uint8_t> pixels;
  std::vector<std::string> warnings;
};

// libpng only warns of some faults, such as a wrong Adler-32; the test sees them all.
inline void keepWarning(png_structp png, png_const_charp message) {
  static_cast<std::vector<std::string>*>(png_get_error_ptr(png))->push_back(message);
}

// libpng jumps back here on error; nothing with a destructor lives in these two functions.
inline bool readPngHeader(png_structp png, png_infop info, std::FILE* file) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  return true;
}

inline bool readPngRows(png_structp png, png_infop info, png_bytep* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // The end of the zlib stream, with its checksum, is read only here.
  png_read_end(png, info);
  return true;
}

// Reads a PNG exactly as stored, every fault libpng can tell an error or a kept warning.
inline std::optional<ReadPng> readPng(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.string().c_str(), "rb"),
                                                       std::fclose);
  if (!file) return std::nullopt;
  std::optional<ReadPng> result = ReadPng{};
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &result->warnings, nullptr, keepWarning);
  png_infop info = png_create_info_struct(png);
  png_set_benign_errors(png, 0);
  if (readPngHeader(png, info, file.get())) {
    png_get_IHDR(png, info, &result->width, &result->height, &result->bitDepth, &result->colourType,
                 nullptr, nullptr, nullptr);
    png_colorp palette = nullptr;
    int paletteSize = 0;
    if (png_get_PLTE(png, info, &palette, &paletteSize) != 0) {
      for (int i = 0; i < paletteSize; ++i) {
        result->palette.insert(result->palette.end(),
                               {palette[i].red, palette[i].green, palette[i].blue});
      }
    }
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    result->pixels.resize(rowBytes * result->height);
    std::vector<png_bytep> rows(result->height);
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = result->pixels.data() + y * rowBytes;
    if (!readPngRows(png, info, rows.data())) result.reset();
  } else {
    result.reset();
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

}  // namespace testing_support
