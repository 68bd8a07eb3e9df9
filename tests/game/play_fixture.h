// A host that types the next key only when the program waits for one, and a fixture that runs the
// play-screen procedures on a machine in the 640x480 mode.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/pc_keys.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "state/game_state.h"
#include "support/jumping_host.h"
#include "support/run_kopflos.h"

namespace play_testing {

// One text the program printed.
struct PrintedText {
  int row = 0;
  int column = 0;
  int colour = 0;
  std::string cp437Text;
};

// Types queued keys one at a time, each at the moment the program waits for input with an empty
// buffer, as the headless runner does; a wait for input with nothing left ends the run (Stop 3).
class KeyFeedHost : public testing_support::JumpingHost {
 public:
  host::WaitPlan planWait(double now, double untilSeconds, host::Wait why) override {
    nowSeconds = now;
    const bool forInput = why == host::Wait::input || why == host::Wait::timed;
    if (forInput && arriving.empty()) {
      if (queued.empty()) throw host::Stop{3, "no more keys"};
      for (const uint16_t word : queued.front()) {
        arriving.push_back({true, nextId, word});
        arriving.push_back({false, nextId++, word});
      }
      queued.pop_front();
      ++keysTyped;
      return host::WaitPlan{.advance = false};
    }
    return host::WaitPlan{.untilSeconds = untilSeconds};
  }

  void takeScheduledKeys(double, std::vector<host::KeyEvent>& into) override {
    into.insert(into.end(), arriving.begin(), arriving.end());
    arriving.clear();
  }

  void present(const host::Frame&) override {}
  // Each speaker-on begins a new sound.
  void queueAudio(std::span<const uint8_t> bytes, int, int) override {
    queuedAudio += bytes.size();
    if (!soundBytes.empty()) soundBytes.back() += bytes.size();
  }
  void speaker(bool on) override {
    if (on) soundBytes.push_back(0);
  }
  void textPrinted(int row, int column, int colour, std::string_view cp437Text) override {
    printed.push_back({row, column, colour, std::string(cp437Text)});
  }

  // Queues one key, typed when the program next waits for input.
  void type(uint16_t biosWord) { queued.push_back({biosWord}); }
  // Queues keys by their characters ("<" and ">" are not special here).
  void typeText(const std::string& characters) {
    for (const char c : characters) type(*host::biosWordForCharacter(c));
  }
  // Queues a burst: all these keys arrive together at one wait, as a flood of strokes would.
  void typeBurst(const std::vector<uint16_t>& biosWords) { queued.push_back(biosWords); }
  // Whether every queued key has been typed.
  bool allTyped() const { return queued.empty() && arriving.empty(); }

  std::deque<std::vector<uint16_t>> queued;
  std::vector<host::KeyEvent> arriving;
  std::vector<PrintedText> printed;
  int keysTyped = 0;
  int nextId = 1;
  uint64_t queuedAudio = 0;
  std::vector<uint64_t> soundBytes;  // the bytes of each sound played, in order
};

// A directory of its own for this test process, holding copies of the game's data files.
inline std::filesystem::path dataDirectoryCopy() {
  return testing_support::freshRunDirectory("play-unit-" +
                                            std::to_string(testing_support::currentProcessId()));
}

// The machine's standard settings, running in `directory`.
inline machine::MachineConfig configIn(const std::filesystem::path& directory) {
  machine::MachineConfig config;
  config.currentDirectory = directory;
  return config;
}

// A machine in the 640x480 mode with a fresh game state.
class PlayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    attachMachine(machine);
    gameState = GameState{};
    setScreenMode(12);
  }
  void TearDown() override {
    detachMachine();
    gameState = GameState{};
    std::filesystem::remove_all(dataDirectory);
  }

  uint8_t pixel(int x, int y) { return machine.vga().pixel(x, y); }
  std::vector<uint8_t> screen() { return machine.vga().pixels(); }
  // The pixels of the rectangle from (x1, y1) to (x2, y2), both included.
  std::vector<uint8_t> area(int x1, int y1, int x2, int y2) {
    std::vector<uint8_t> pixels;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) pixels.push_back(pixel(x, y));
    }
    return pixels;
  }
  // Texts printed since the last call, as "row,column,colour: text" with cp437 text.
  std::vector<std::string> takePrinted() {
    std::vector<std::string> lines;
    for (const PrintedText& t : host.printed) {
      lines.push_back(std::to_string(t.row) + "," + std::to_string(t.column) + "," +
                      std::to_string(t.colour) + ": " + t.cp437Text);
    }
    host.printed.clear();
    return lines;
  }
  // Sets the random generator so that its next randomUnit is at least `low` and below `high`.
  void primeRandom(float low, float high) {
    for (uint32_t state = 0;; ++state) {
      platformState().randomState = state;
      const float unit = randomUnit();
      if (unit >= low && unit < high) {
        platformState().randomState = state;
        return;
      }
    }
  }

  // The game's files are where the program looks for them, in a directory the test owns.
  std::filesystem::path dataDirectory = dataDirectoryCopy();
  KeyFeedHost host;
  machine::Machine machine{host, host, configIn(dataDirectory)};
};

}  // namespace play_testing
