// Reads an indexed-colour PNG written by the headless runner's shots, for tests.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace testing_support {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;   // colour numbers, row by row
  std::vector<uint8_t> palette;  // red, green, blue per entry
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// The image in `path`, or an empty one (width 0) when it cannot be read as 8-bit indexed colour.
inline IndexedImage readIndexedPng(const std::string& path) {
  IndexedImage image;
  struct File {
    std::FILE* handle;
    ~File() {
      if (handle) std::fclose(handle);
    }
  } const opened{std::fopen(path.c_str(), "rb")};
  std::FILE* file = opened.handle;
  if (!file) return image;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return IndexedImage{};
  }
  png_init_io(png, file);
  png_read_info(png, info);
  if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
      png_get_bit_depth(png, info) == 8) {
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.pixels.resize(static_cast<size_t>(image.width * image.height));
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
      rows[static_cast<size_t>(y)] = image.pixels.data() + static_cast<size_t>(y * image.width);
    }
    png_read_image(png, rows.data());
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count)) {
      for (int i = 0; i < count; ++i) {
        image.palette.insert(image.palette.end(),
                             {colours[i].red, colours[i].green, colours[i].blue});
      }
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

}  // namespace testing_support
