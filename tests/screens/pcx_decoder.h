// A plain decoder of 320x200 8-bit PCX pictures, written from the format, to check the game's
// loader and its pictures against.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace screens_testing {

// A 320x200, 8-bit, one-plane PCX picture decoded line by line as the format describes it.
struct DecodedPicture {
  std::string problem;  // empty when the file is a well-formed picture of that kind
  std::vector<uint8_t> pixels;
  std::array<std::array<uint8_t, 3>, 256> palette{};
};

inline int wordAt(const std::vector<uint8_t>& file, size_t at) {
  return file[at] | file[at + 1] << 8;
}

inline DecodedPicture decodePcx(const std::vector<uint8_t>& file) {
  DecodedPicture picture;
  if (file.size() < 128 + 769) return {"shorter than a header and a palette", {}, {}};
  if (file[0] != 10 || file[1] != 5 || file[2] != 1 || file[3] != 8) {
    return {"not a version 5 run-length coded 8-bit PCX", {}, {}};
  }
  const int width = wordAt(file, 8) - wordAt(file, 4) + 1;
  const int height = wordAt(file, 10) - wordAt(file, 6) + 1;
  const int bytesPerLine = wordAt(file, 66);
  if (width != 320 || height != 200 || file[65] != 1 || bytesPerLine != 320) {
    return {"not 320x200 in one plane of 320 bytes a line", {}, {}};
  }
  size_t at = 128;
  for (int line = 0; line < height; ++line) {
    int filled = 0;
    while (filled < bytesPerLine) {
      if (at >= file.size()) return {"the pixels run past the end", {}, {}};
      int count = 1;
      uint8_t value = file[at++];
      if (value >= 0xC0) {
        count = value & 0x3F;
        value = file[at++];
      }
      if (filled + count > bytesPerLine) return {"a run crosses the end of a line", {}, {}};
      picture.pixels.insert(picture.pixels.end(), static_cast<size_t>(count), value);
      filled += count;
    }
  }
  if (at != file.size() - 769 || file[at] != 12) {
    return {"the palette marker does not follow the pixels", {}, {}};
  }
  for (size_t entry = 0; entry < 256; ++entry) {
    for (size_t k = 0; k < 3; ++k) picture.palette[entry][k] = file[at + 1 + 3 * entry + k];
  }
  return picture;
}

// The picture in the file at `path`.
inline DecodedPicture decodePcxFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return decodePcx({std::istreambuf_iterator<char>(in), {}});
}

}  // namespace screens_testing
