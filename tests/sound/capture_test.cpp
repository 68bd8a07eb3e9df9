// End to end: what the headless run captures of a sound is the file's own sample data.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "sound_machine.h"
#include "support/run_kopflos.h"

namespace {

using testing_support::freshRunDirectory;
using testing_support::HeadlessRun;
using testing_support::runHeadless;

// The bytes of a WAV file's data chunk, found by walking its chunks.
std::string sampleData(const std::filesystem::path& path) {
  const std::string file = HeadlessRun::readFile(path);
  size_t at = 12;
  while (at + 8 <= file.size()) {
    uint32_t length = 0;
    for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<uint8_t>(file[at + 4 + i]);
    if (file.compare(at, 4, "data") == 0) return file.substr(at + 8, length);
    at += 8 + length;
  }
  return {};
}

TEST(SoundCapture, TheTitleSongIsCapturedByteForByteAcrossOddStereoBlocks) {
  const auto directory = freshRunDirectory("sound-capture-made");
  // Three blocks of an odd length, in stereo: the pairs must survive every block boundary.
  sound_testing::WaveFile song;
  song.channelCount = 2;
  song.sampleRate = 11025;
  song.byteRate = 22050;
  song.blockAlign = 2;
  song.samples = sound_testing::rampSamples(7053 * 2 + 11);
  std::ofstream(directory / "Song.wav", std::ios::binary) << song.bytes();

  // The script runs out at the title wait, which comes right after the song.
  const auto run = runHeadless(directory, "", "", {"-BLASTER"});
  EXPECT_EQ(run.exitStatus, 3) << run.standardError;
  EXPECT_EQ(sampleData(run.audio(1)), song.samples);
  const std::string capture = HeadlessRun::readFile(run.audio(1));
  ASSERT_GE(capture.size(), 44u);
  EXPECT_EQ(capture[22], 2);  // stereo
}

TEST(SoundCapture, TheGamesOwnSongAndShotArePlayedAsStored) {
  const auto directory = freshRunDirectory("sound-capture-game");
  if (!std::filesystem::exists(directory / "Song.wav") ||
      !std::filesystem::exists(directory / "schuss.wav")) {
    GTEST_SKIP() << "the game's sounds have not been made";
  }
  // The title wait ends with 1, which the menu takes to start a game; the space fires once.
  const auto run = runHeadless(directory, "1 <space>", "", {"-BLASTER"});
  EXPECT_EQ(run.exitStatus, 3) << run.standardError;
  EXPECT_EQ(sampleData(run.audio(1)), sampleData(directory / "Song.wav"));
  EXPECT_EQ(sampleData(run.audio(2)), sampleData(directory / "schuss.wav"));
}

TEST(SoundCapture, WithoutACardTheFirstSoundEndsTheProgramWithItsMessage) {
  const auto run = runHeadless(freshRunDirectory("sound-no-card"), "", "--no-card", {"-BLASTER"});
  EXPECT_EQ(run.exitStatus, 0) << run.standardError;
  EXPECT_NE(run.transcript().find("No BLASTER Environment Variable Set!"), std::string::npos);
  const auto wrongPort =
      runHeadless(freshRunDirectory("sound-wrong-port"), "", "", {"BLASTER=A240 I7 D1 T3"});
  EXPECT_EQ(wrongPort.exitStatus, 0) << wrongPort.standardError;
  EXPECT_NE(wrongPort.transcript().find("SoundBlaster Card Would Not Reset!"), std::string::npos);
}

}  // namespace
