// A machine on a scripted host that records printed text and lets a test look in at every wait,
// with a fresh directory for the picture files the test makes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"
#include "platform/platform.h"
#include "support/scripted_host.h"

namespace screens_testing {

namespace fs = std::filesystem;

// One text as the program printed it.
struct PrintedText {
  int row = 0;
  int column = 0;
  int colour = 0;
  std::string text;
};

// The scripted host, recording every print and calling `onWait` before each wait.
class RecordingHost : public testing_support::ScriptedHost {
 public:
  host::WaitPlan planWait(double machineSeconds, double untilSeconds, host::Wait why) override {
    if (onWait) onWait(why);
    return ScriptedHost::planWait(machineSeconds, untilSeconds, why);
  }
  void textPrinted(int row, int column, int colour, std::string_view cp437Text) override {
    printed.push_back(PrintedText{row, column, colour, std::string(cp437Text)});
  }

  std::function<void(host::Wait)> onWait;
  std::vector<PrintedText> printed;
};

// The machine runs in a directory of its own, named after the test.
inline fs::path freshDirectory() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  const fs::path directory = fs::temp_directory_path() / ("kopflos-screens-" + name);
  fs::remove_all(directory);
  fs::create_directories(directory);
  return directory;
}

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory = freshDirectory();
    machine::MachineConfig config;
    config.currentDirectory = directory;
    machine = std::make_unique<machine::Machine>(host, host, config);
    attachMachine(*machine);
  }
  void TearDown() override {
    detachMachine();
    machine.reset();
    fs::remove_all(directory);
  }

  // Writes `bytes` as the file `name` in the machine's directory.
  void writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(directory / name, std::ios::binary) << bytes;
  }

  fs::path directory;
  RecordingHost host;
  std::unique_ptr<machine::Machine> machine;
};

// A PCX file as the loader reads it: 128 header bytes, the stream, the marker 12 and a palette
// in which entry k is (k, k, k) unless `palette` (768 bytes) is given.
inline std::string pcxFile(const std::vector<uint8_t>& stream, std::string palette = {}) {
  std::string file(128, '\0');
  file[0] = 10;
  file[1] = 5;
  file[2] = 1;
  file[3] = 8;
  file.append(stream.begin(), stream.end());
  file += '\x0C';
  if (palette.empty()) {
    for (int k = 0; k < 256; ++k) palette.append(3, static_cast<char>(k));
  }
  return file + palette;
}

}  // namespace screens_testing
