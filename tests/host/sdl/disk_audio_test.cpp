// The volume and mute as the device hears them: the window host playing into SDL's disk audio
// driver, whose file holds every sample the device took.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/sdl/sdl_host.h"
#include "sdl_events.h"
#include "support/clocked_host.h"
#include "testkit/child_process.h"

namespace {

namespace fs = std::filesystem;

// A level the device held for a tenth of a second or more, on both sides.
std::vector<int> heldLevels(const std::vector<int16_t>& samples) {
  constexpr size_t heldFrames = 4800;
  std::vector<int> levels;
  size_t run = 0;
  for (size_t at = 2; at + 1 < samples.size(); at += 2) {
    const bool same = samples[at] == samples[at - 2] && samples[at + 1] == samples[at];
    run = same ? run + 1 : 0;
    if (run == heldFrames && (levels.empty() || levels.back() != samples[at])) {
      levels.push_back(samples[at]);
    }
  }
  return levels;
}

TEST(DiskAudio, TheDeviceHearsTheSoundAtThePlayersVolumeAndNothingWhenMuted) {
  const fs::path file =
      fs::temp_directory_path() /
      ("kopflos-disk-audio-" + std::to_string(testing_support::currentProcessId()) + ".raw");
  testing_support::setEnvironment("SDL_VIDEODRIVER", "dummy");
  testing_support::setEnvironment("SDL_AUDIODRIVER", "disk");
  testing_support::setEnvironment("SDL_DISKAUDIOFILE", file.string());
  {
    host::WindowSettings session;
    session.player.volumePercent = 50;
    testing_support::Clocked<host::SdlHost> host("Kopflos", {}, session);
    // Three seconds of one level, 64 steps above the middle: 16384 on the device's scale.
    host.queueAudio(std::vector<uint8_t>(66150, 0xC0), 22050, 1);
    host.wait(host.now() + 0.4, host::Wait::clock);
    sdl_test::pushStroke(SDLK_m, SDL_SCANCODE_M, KMOD_LALT);
    host.wait(host.now() + 0.4, host::Wait::clock);
    sdl_test::pushStroke(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_LALT);
    host.wait(host.now() + 0.4, host::Wait::clock);
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  in.close();  // Windows removes no file that is still open
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  std::vector<int> levels = heldLevels(samples);
  // The device's silence before the sound came.
  if (!levels.empty() && levels.front() == 0) levels.erase(levels.begin());
  // At half volume, muted, then a step up to 60 %, which also ends the mute.
  ASSERT_EQ(levels.size(), 3u) << testing::PrintToString(levels);
  EXPECT_EQ(levels[0], 8192);
  EXPECT_EQ(levels[1], 0);
  EXPECT_EQ(levels[2], 9830);
  fs::remove(file);
}

}  // namespace
