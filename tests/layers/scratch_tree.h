// A folder of small files made for one test of the layer rules, removed again after it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace layers_test {

// A fixture with a scratch folder of its own under the temporary directory, empty as each test
// begins and removed as it ends.
class ScratchTree : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove_all(root); }
  void TearDown() override { std::filesystem::remove_all(root); }

  // Writes `text` as `file` below the folder, making the folders it lies in.
  void write(const std::string& file, const std::string& text) {
    std::filesystem::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  }

  const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                     ("kopflos-layers-" + std::to_string(std::random_device{}()));
};

}  // namespace layers_test
