// Tests of the web build's PNG writer: its stored-block files, read back by libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/shots.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// A fresh directory of the test's own, removed afterwards.
class WebShotTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(testing::TempDir()) / (std::string("webhost-") + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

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
void keepWarning(png_structp png, png_const_charp message) {
  static_cast<std::vector<std::string>*>(png_get_error_ptr(png))->push_back(message);
}

// libpng jumps back here on error; nothing with a destructor lives in these two functions.
bool readPngHeader(png_structp png, png_infop info, std::FILE* file) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  return true;
}

bool readPngRows(png_structp png, png_infop info, png_bytep* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // The end of the zlib stream, with its checksum, is read only here.
  png_read_end(png, info);
  return true;
}

// Reads a PNG exactly as stored, every fault libpng can tell an error or a kept warning.
std::optional<ReadPng> readPng(const fs::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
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

struct FrameCase {
  const char* what;
  int width;
  int height;
  int mode;
  int colourCount;
  uint8_t lastPixel;
  std::size_t paletteEntries;
};

TEST_F(WebShotTest, ShotReadsBackAsItsColourNumbersAndPalette) {
  // A row is a filter byte and its pixels; a stored block holds at most 65535 bytes.
  const FrameCase cases[] = {
      {"one pixel of a colour past the mode's 16: the palette grows", 1, 1, 0x12, 16, 40, 41},
      {"mode 13h, 64200 bytes in one block", 320, 200, 0x13, 256, 255, 256},
      {"rows filling one block exactly", 256, 255, 0x13, 256, 254, 256},
      {"one byte into a second block", 255, 256, 0x13, 256, 1, 256},
      {"mode 12h, five blocks", 640, 480, 0x12, 16, 15, 16},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    ShotFrame frame;
    frame.width = c.width;
    frame.height = c.height;
    frame.mode = c.mode;
    frame.colourCount = c.colourCount;
    frame.pixels.resize(static_cast<std::size_t>(c.width * c.height));
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        frame.pixels[static_cast<std::size_t>(y * c.width + x)] =
            static_cast<uint8_t>((x * 7 + y * 13) % c.colourCount);
      }
    }
    frame.pixels.back() = c.lastPixel;
    // Every entry set, so a palette cut at the wrong place shows.
    for (std::size_t i = 0; i < frame.paletteRgb.size(); ++i) {
      frame.paletteRgb[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    const fs::path path = dir_ / "shot.png";
    writeShotPng(path, frame);

    const auto shot = readPng(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->warnings, std::vector<std::string>{});
    EXPECT_EQ(shot->width, static_cast<png_uint_32>(c.width));
    EXPECT_EQ(shot->height, static_cast<png_uint_32>(c.height));
    EXPECT_EQ(shot->bitDepth, 8);
    EXPECT_EQ(shot->colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(shot->pixels, frame.pixels);
    EXPECT_EQ(shot->palette,
              std::vector<uint8_t>(
                  frame.paletteRgb.begin(),
                  frame.paletteRgb.begin() + static_cast<std::ptrdiff_t>(c.paletteEntries * 3)));
  }
}

TEST_F(WebShotTest, ShotInADirectoryThatIsNotThereStops) {
  const fs::path path = dir_ / "missing" / "shot.png";
  try {
    writeShotPng(path, ShotFrame{});
    ADD_FAILURE() << "no Stop thrown";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.exitStatus, 1);
    EXPECT_NE(stop.reason.find("cannot write shot '" + path.string() + "': "), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace host
