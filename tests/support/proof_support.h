// What the whole-system tests share: run directories of their own, the sample data of a sound
// file or capture, and looks into transcripts and shots.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/png_image.h"
#include "support/run_kopflos.h"

namespace proof_testing {

namespace fs = std::filesystem;
using testing_support::HeadlessRun;

// A fresh run directory with copies of the data files, named after this process too, so that
// test programs of several builds and ctest -j never share one.
inline fs::path runDirectory(const std::string& name) {
  return testing_support::freshRunDirectory("proof-" + name + "-" +
                                            std::to_string(testing_support::currentProcessId()));
}

// Removes `directory` unless the current test failed: a failed run's files are left to look at.
inline void removeUnlessFailed(const fs::path& directory) {
  if (::testing::Test::HasFailure()) {
    std::printf("run files kept in %s\n", directory.string().c_str());
    return;
  }
  std::error_code ignored;
  fs::remove_all(directory, ignored);
}

inline std::string readFile(const fs::path& path) {
  return HeadlessRun::readFile(path);
}

// The built data file `name` as the build wrote it.
inline std::string builtDataFile(const std::string& name) {
  return readFile(fs::path(KOPFLOS_DATA_DIR) / name);
}

// The parts of a RIFF WAVE file the tests compare: its format and its sample bytes.
struct WaveData {
  bool valid = false;
  int channelCount = 0;
  int rateHz = 0;
  std::string samples;  // the data chunk's bytes, as far as the file holds them
};

// Walks the chunks of a WAVE file (a sound file or a capture) to its format and data chunks.
inline WaveData readWave(const std::string& file) {
  WaveData wave;
  auto number = [&file](size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(file[at + i]);
    return value;
  };
  if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0) {
    return wave;
  }
  size_t at = 12;
  bool formatSeen = false;
  while (at + 8 <= file.size()) {
    const std::string id = file.substr(at, 4);
    const uint32_t length = number(at + 4, 4);
    const size_t body = at + 8;
    if (id == "fmt " && body + 16 <= file.size()) {
      wave.channelCount = static_cast<int>(number(body + 2, 2));
      wave.rateHz = static_cast<int>(number(body + 4, 4));
      formatSeen = true;
    } else if (id == "data") {
      wave.samples = file.substr(body, std::min<size_t>(length, file.size() - body));
      wave.valid = formatSeen;
      return wave;
    }
    at = body + length + (length & 1);
  }
  return wave;
}

// The sample bytes of capture `number` of a run (01.wav is the first sound played).
inline std::string capturedSamples(const HeadlessRun& run, int number) {
  return readWave(readFile(run.audio(number))).samples;
}

// The sample bytes of the built sound file `name`.
inline std::string soundFileSamples(const std::string& name) {
  return readWave(builtDataFile(name)).samples;
}

// How many sounds a run captured: 01.wav, 02.wav, ... without a gap.
inline int captureCount(const HeadlessRun& run) {
  int count = 0;
  while (fs::exists(run.audio(count + 1))) ++count;
  return count;
}

// The transcript without the intro's staging-cell prints (row 2, column 1 in mode 13), which
// make up nearly all of it; every later screen prints its text elsewhere.
inline std::vector<std::string> linesAfterIntro(const std::vector<std::string>& lines) {
  std::vector<std::string> rest;
  for (const std::string& line : lines) {
    if (!line.starts_with("2,1,")) rest.push_back(line);
  }
  return rest;
}

// The index of the first line equal to `line` at or after `from`, or lines.size().
inline size_t findLine(const std::vector<std::string>& lines, const std::string& line,
                       size_t from = 0) {
  const auto found =
      std::find(lines.begin() + static_cast<long>(std::min(from, lines.size())), lines.end(), line);
  return static_cast<size_t>(found - lines.begin());
}

// A rectangle of pixels, corners included.
struct PixelBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool contains(int x, int y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
};

// The crosshair image around reference point (x, y): 33 x 29 pixels from (x - 16, y - 2).
inline PixelBox crosshairBox(int x, int y) {
  return {x - 16, y - 2, 33, 29};
}

// Pixels of `box` where the two shots differ, leaving out those inside any of `skipped`.
inline int differingPixels(const testing_support::IndexedImage& a,
                           const testing_support::IndexedImage& b, const PixelBox& box,
                           const std::vector<PixelBox>& skipped = {}) {
  int count = 0;
  for (int y = box.top; y < box.top + box.height; ++y) {
    for (int x = box.left; x < box.left + box.width; ++x) {
      const bool skip = std::any_of(skipped.begin(), skipped.end(),
                                    [x, y](const PixelBox& s) { return s.contains(x, y); });
      if (!skip && a.at(x, y) != b.at(x, y)) ++count;
    }
  }
  return count;
}

}  // namespace proof_testing
