// The game's own pictures, read back by the loader and by a plain decoder of the PCX format
// written here: both must give the same pixels and colours.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/screen.h"
#include "screens/pcx.h"
#include "screens_fixture.h"
#include "support/pcx_decoder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GamePicture;
using testing_support::readGamePicture;

class Pictures : public screens_testing::ScreensTest,
                 public ::testing::WithParamInterface<const char*> {};

TEST_P(Pictures, TheLoaderShowsWhatAPlainDecoderReads) {
  const fs::path source = fs::path(KOPFLOS_DATA_DIR) / GetParam();
  if (!fs::exists(source)) GTEST_SKIP() << source << " has not been made yet";
  const GamePicture picture = readGamePicture(source);
  ASSERT_EQ(picture.problem, "");
  fs::copy_file(source, directory / GetParam());

  setScreenMode(13);
  const auto entryZero = machine->vga().dacEntry(0);
  loadPcx(GetParam());
  EXPECT_TRUE(machine->vga().pixels() == picture.pixels);
  for (int entry = 1; entry < 256; ++entry) {
    std::array<uint8_t, 3> expected{};
    for (size_t k = 0; k < 3; ++k) {
      expected[k] = static_cast<uint8_t>(picture.palette[static_cast<size_t>(entry)][k] * 10 / 41);
    }
    EXPECT_EQ(machine->vga().dacEntry(entry), expected) << "entry " << entry;
  }
  EXPECT_EQ(machine->vga().dacEntry(0), entryZero);
}

TEST(ChooserPicture, ColoursTheCreditsTextLightOnBlack) {
  const fs::path source = fs::path(KOPFLOS_DATA_DIR) / "chooser.pcx";
  if (!fs::exists(source)) GTEST_SKIP() << source << " has not been made yet";
  const GamePicture picture = readGamePicture(source);
  ASSERT_EQ(picture.problem, "");
  EXPECT_EQ(picture.palette[0], (std::array<uint8_t, 3>{0, 0, 0}));
  // The credits page prints in colour 16 on its first showing and in 15 later.
  for (const size_t entry : {15u, 16u}) {
    const auto& rgb = picture.palette[entry];
    const double lightness = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
    EXPECT_GT(lightness, 150) << "entry " << entry;
  }
}

INSTANTIATE_TEST_SUITE_P(GamePictures, Pictures, ::testing::Values("dat1.pcx", "chooser.pcx"));

}  // namespace
