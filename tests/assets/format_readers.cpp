// PCX, WAV and PNG readers for the asset tests.
#include "format_readers.h"

#include <png.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assettest {
namespace {

int word(const std::vector<uint8_t>& file, size_t offset) {
  return file[offset] | (file[offset + 1] << 8);
}

uint32_t doubleWord(const std::vector<uint8_t>& file, size_t offset) {
  return static_cast<uint32_t>(word(file, offset)) |
         (static_cast<uint32_t>(word(file, offset + 2)) << 16);
}

std::string tag(const std::vector<uint8_t>& file, size_t offset) {
  return std::string(file.begin() + static_cast<std::ptrdiff_t>(offset),
                     file.begin() + static_cast<std::ptrdiff_t>(offset + 4));
}

uint32_t bigEndian(const std::vector<uint8_t>& file, size_t offset) {
  return static_cast<uint32_t>(file[offset]) << 24 | static_cast<uint32_t>(file[offset + 1]) << 16 |
         static_cast<uint32_t>(file[offset + 2]) << 8 | file[offset + 3];
}

}  // namespace

std::vector<uint8_t> readWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PcxContents decodePcx(const std::vector<uint8_t>& file) {
  if (file.size() < 128) throw std::runtime_error("PCX file shorter than its header");
  PcxContents pcx;
  pcx.manufacturer = file[0];
  pcx.version = file[1];
  pcx.encoding = file[2];
  pcx.bitsPerPixel = file[3];
  pcx.xMin = word(file, 4);
  pcx.yMin = word(file, 6);
  pcx.xMax = word(file, 8);
  pcx.yMax = word(file, 10);
  pcx.planes = file[65];
  pcx.bytesPerLine = word(file, 66);
  pcx.paletteType = word(file, 68);

  const int lines = pcx.yMax - pcx.yMin + 1;
  size_t position = 128;
  for (int line = 0; line < lines; ++line) {
    int filled = 0;
    while (filled < pcx.bytesPerLine) {
      if (position >= file.size()) throw std::runtime_error("PCX pixel data ends early");
      const uint8_t byte = file[position++];
      int count = 1;
      uint8_t value = byte;
      if ((byte & 0xC0) == 0xC0) {
        count = byte & 0x3F;
        if (position >= file.size()) throw std::runtime_error("PCX run without its value");
        value = file[position++];
      }
      if (filled + count > pcx.bytesPerLine) {
        throw std::runtime_error("PCX run crosses the end of line " + std::to_string(line));
      }
      pcx.pixels.insert(pcx.pixels.end(), static_cast<size_t>(count), value);
      filled += count;
    }
  }
  if (position < file.size()) {
    pcx.paletteMarker = file[position];
    pcx.bytesAfterMarker = file.size() - position - 1;
  }
  if (pcx.bytesAfterMarker >= 768) {
    for (size_t entry = 0; entry < 256; ++entry) {
      for (size_t component = 0; component < 3; ++component) {
        pcx.palette[entry][component] = file[position + 1 + entry * 3 + component];
      }
    }
  }
  return pcx;
}

WavContents readWav(const std::vector<uint8_t>& file) {
  if (file.size() < 44) throw std::runtime_error("WAV file shorter than its header");
  WavContents wav;
  wav.riffTag = tag(file, 0);
  wav.riffLength = doubleWord(file, 4);
  wav.waveTag = tag(file, 8);
  wav.formatTag = tag(file, 12);
  wav.formatLength = doubleWord(file, 16);
  wav.formatCode = word(file, 20);
  wav.channels = word(file, 22);
  wav.rateHz = doubleWord(file, 24);
  wav.byteRate = doubleWord(file, 28);
  wav.blockAlign = word(file, 32);
  wav.bitsPerSample = word(file, 34);
  wav.dataTag = tag(file, 36);
  wav.dataLength = doubleWord(file, 40);
  wav.samples.assign(file.begin() + 44, file.end());
  return wav;
}

PngContents readPng(const std::vector<uint8_t>& file) {
  static constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The signature, then the IHDR chunk: length, tag, width, height, depth, colour type.
  if (file.size() < 33 || !std::equal(signature, signature + 8, file.begin()) ||
      tag(file, 12) != "IHDR") {
    throw std::runtime_error("not a PNG file");
  }
  PngContents png;
  png.width = bigEndian(file, 16);
  png.height = bigEndian(file, 20);
  png.bitDepth = file[24];
  png.colourType = file[25];
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    throw std::runtime_error(std::string("PNG unreadable: ") + image.message);
  }
  image.format = PNG_FORMAT_RGBA;
  png.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr)) {
    const std::string reason = image.message;
    png_image_free(&image);
    throw std::runtime_error("PNG pixels unreadable: " + reason);
  }
  return png;
}

}  // namespace assettest
