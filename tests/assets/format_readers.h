// Readers for PCX pictures, WAV sounds and PNG icons, written for the tests from the file formats
// alone, apart from the generator's writers, so that a shared mistake cannot hide.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assettest {

// The whole file, or a failed test assertion if it cannot be read.
std::vector<uint8_t> readWholeFile(const std::filesystem::path& path);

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
  // The byte after the pixel rows (12 marks a 256-colour palette).
  int paletteMarker = -1;
  // Bytes after the marker; a proper file has exactly 768.
  size_t bytesAfterMarker = 0;
  // The 256 palette entries as red, green, blue.
  std::array<std::array<uint8_t, 3>, 256> palette{};
};

// Decodes a PCX file line by line; throws std::runtime_error if it is truncated or a run
// crosses the end of a line.
PcxContents decodePcx(const std::vector<uint8_t>& file);

// What a canonical 44-byte-header PCM WAV file holds.
struct WavContents {
  std::string riffTag;
  uint32_t riffLength = 0;
  std::string waveTag;
  std::string formatTag;
  uint32_t formatLength = 0;
  int formatCode = 0;
  int channels = 0;
  uint32_t rateHz = 0;
  uint32_t byteRate = 0;
  int blockAlign = 0;
  int bitsPerSample = 0;
  std::string dataTag;
  uint32_t dataLength = 0;
  // The sample bytes that follow the header.
  std::vector<uint8_t> samples;
};

// Reads the fixed 44-byte header and the samples; throws std::runtime_error if the file is
// shorter than its header.
WavContents readWav(const std::vector<uint8_t>& file);

// What a PNG file holds: its header as stored and its pixels as 8-bit RGBA.
struct PngContents {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  // 6 is RGBA, 2 RGB, 3 palette.
  int colourType = 0;
  // width * height pixels as red, green, blue, alpha bytes, row by row.
  std::vector<uint8_t> rgba;
};

// Reads the header from the IHDR chunk itself and the pixels through libpng; throws
// std::runtime_error if the file is not a PNG.
PngContents readPng(const std::vector<uint8_t>& file);

}  // namespace assettest
