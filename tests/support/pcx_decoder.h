// The tests' one PCX decoder, written from the file format alone, apart from the game's loader and
// the generator's writer, so that a mistake they share cannot hide.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// What a PCX file holds, with the header fields as stored.
struct PcxContents {
  int manufacturer = 0;
  int version = 0;
  int encoding = 0;
  int bitsPerPixel = 0;
  int xMin = 0;
  int yMin = 0;
  int xMax = 0;
  int yMax = 0;
  int planes = 0;
  int bytesPerLine = 0;
  int paletteType = 0;
  // Decoded pixels, row by row, bytesPerLine to a row.
  std::vector<uint8_t> pixels;
  // The byte after the pixel rows (12 marks a 256-colour palette), or -1 when there is none.
  int paletteMarker = -1;
  // Bytes after the marker; a proper file has exactly 768.
  size_t bytesAfterMarker = 0;
  // The 256 palette entries as red, green, blue.
  std::array<std::array<uint8_t, 3>, 256> palette{};
};

// The little-endian word at `offset`.
inline int pcxWord(const std::vector<uint8_t>& file, size_t offset) {
  return file[offset] | (file[offset + 1] << 8);
}

// Decodes a PCX file line by line; throws std::runtime_error if it is truncated or a run
// crosses the end of a line.
inline PcxContents decodePcx(const std::vector<uint8_t>& file) {
  if (file.size() < 128) throw std::runtime_error("PCX file shorter than its header");
  PcxContents pcx;
  pcx.manufacturer = file[0];
  pcx.version = file[1];
  pcx.encoding = file[2];
  pcx.bitsPerPixel = file[3];
  pcx.xMin = pcxWord(file, 4);
  pcx.yMin = pcxWord(file, 6);
  pcx.xMax = pcxWord(file, 8);
  pcx.yMax = pcxWord(file, 10);
  pcx.planes = file[65];
  pcx.bytesPerLine = pcxWord(file, 66);
  pcx.paletteType = pcxWord(file, 68);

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

// What keeps `pcx` from being a picture of the game's kind (version 5, run-length coded,
// 320x200 in one plane of 8 bits and 320 bytes a line, its 256 colours right after the
// pixels), or empty when nothing does.
inline std::string gamePictureProblem(const PcxContents& pcx) {
  if (pcx.manufacturer != 10 || pcx.version != 5 || pcx.encoding != 1 || pcx.bitsPerPixel != 8) {
    return "not a version 5 run-length coded 8-bit PCX";
  }
  if (pcx.xMax - pcx.xMin + 1 != 320 || pcx.yMax - pcx.yMin + 1 != 200 || pcx.planes != 1 ||
      pcx.bytesPerLine != 320) {
    return "not 320x200 in one plane of 320 bytes a line";
  }
  if (pcx.paletteMarker != 12 || pcx.bytesAfterMarker != 768) {
    return "the palette marker and 768 bytes of palette do not follow the pixels";
  }
  return {};
}

// One of the game's pictures: its pixels and colours, or what keeps the file from being one.
struct GamePicture {
  std::string problem;  // empty when the file is a well-formed picture of the game's kind
  std::vector<uint8_t> pixels;
  std::array<std::array<uint8_t, 3>, 256> palette{};
};

// The game's picture in `file`, decoded by decodePcx and checked by gamePictureProblem.
inline GamePicture decodeGamePicture(const std::vector<uint8_t>& file) {
  try {
    PcxContents pcx = decodePcx(file);
    std::string problem = gamePictureProblem(pcx);
    if (!problem.empty()) return {std::move(problem), {}, {}};
    return {{}, std::move(pcx.pixels), pcx.palette};
  } catch (const std::runtime_error& fault) {
    return {fault.what(), {}, {}};
  }
}

// The game's picture in the file at `path`.
inline GamePicture readGamePicture(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {"cannot open " + path.string(), {}, {}};
  return decodeGamePicture({std::istreambuf_iterator<char>(in), {}});
}

}  // namespace testing_support
