// The audio device resting while it has nothing to play: SDL's disk driver, whose file grows
// by every buffer the device's thread takes, shows when the thread stands still.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "host/sdl/sdl_audio.h"
#include "testkit/child_process.h"

namespace {

namespace fs = std::filesystem;

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void sleepSeconds(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

TEST(AudioRest, AQuietDeviceRestsWhileAKeyIsAwaitedAndTheNextSoundWakesIt) {
  const fs::path file =
      fs::temp_directory_path() /
      ("kopflos-audio-rest-" + std::to_string(testing_support::currentProcessId()) + ".raw");
  testing_support::setEnvironment("SDL_AUDIODRIVER", "disk");
  testing_support::setEnvironment("SDL_DISKAUDIOFILE", file.string());
  {
    host::sdl::SdlAudio audio(steadySeconds);
    ASSERT_FALSE(audio.silent());
    // Quiet from the start, but only a while of quiet lets it rest.
    audio.restIfQuiet(steadySeconds());
    EXPECT_FALSE(audio.resting());
    sleepSeconds(0.6);
    audio.restIfQuiet(steadySeconds());
    ASSERT_TRUE(audio.resting());
    sleepSeconds(0.05);
    const auto restingBytes = fs::file_size(file);
    sleepSeconds(0.2);
    EXPECT_EQ(fs::file_size(file), restingBytes) << "the device's thread went on while resting";

    // A quarter second of one level, 64 steps above the middle: 16384 on the device's scale.
    audio.queue(std::vector<uint8_t>(5512, 0xC0), 22050, 1);
    EXPECT_FALSE(audio.resting());
    // With the sound waiting, the device does not rest however long the wait.
    audio.restIfQuiet(steadySeconds() + 10);
    EXPECT_FALSE(audio.resting());
    sleepSeconds(0.5);
    EXPECT_GT(fs::file_size(file), restingBytes);
  }
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  in.close();  // Windows removes no file that is still open
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  size_t soundFrames = 0;
  for (size_t at = 0; at + 1 < samples.size(); at += 2) {
    if (samples[at] == 16384 && samples[at + 1] == 16384) ++soundFrames;
  }
  // Nearly all of the quarter second at the device's 48 kHz, less the ramps in and out.
  EXPECT_GT(soundFrames, 10000u);
  fs::remove(file);
}

}  // namespace
