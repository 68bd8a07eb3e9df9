// PNG encoder for RGBA pictures by libpng's simplified interface.
#include "tools/make-assets/png_writer.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace assetgen {

std::vector<uint8_t> encodePng(const RgbaPicture& picture) {
  if (picture.widthPx <= 0 || picture.heightPx <= 0 ||
      picture.rgba.size() != static_cast<size_t>(picture.widthPx) * picture.heightPx * 4) {
    throw std::invalid_argument("PNG picture needs a size and four bytes a pixel");
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.widthPx);
  image.height = static_cast<png_uint_32>(picture.heightPx);
  image.format = PNG_FORMAT_RGBA;
  // The first call only measures, the second writes into a buffer of that size.
  png_alloc_size_t sizeBytes = 0;
  if (png_image_write_to_memory(&image, nullptr, &sizeBytes, 0, picture.rgba.data(), 0, nullptr)) {
    std::vector<uint8_t> out(sizeBytes);
    if (png_image_write_to_memory(&image, out.data(), &sizeBytes, 0, picture.rgba.data(), 0,
                                  nullptr)) {
      out.resize(sizeBytes);
      return out;
    }
  }
  const std::string reason = image.message;
  png_image_free(&image);
  throw std::runtime_error("cannot encode PNG: " + reason);
}

}  // namespace assetgen
