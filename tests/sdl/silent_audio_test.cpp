// Silent playing without an audio device: played bytes follow the clock at each chunk's rate.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "dummy_drivers.h"
#include "host/sdl/sdl_audio.h"

namespace {

// Checks how played bytes are counted when no audio device exists. The tests move clockSeconds by
// hand; the audio object's clock lambda reads that same field, and the tests also pass it to queue
// and bytesPlayed, so no real time passes. Members are built in declaration order, so the drivers
// object exists before audio and outlives it.
class SilentAudio : public testing::Test {
 protected:
  sdl_test::DummyDrivers drivers;
  double clockSeconds = 0;
  host::sdl::SdlAudio audio{[this] { return clockSeconds; }};
};

// The fixture's own audio was built before the capture began, so the captured text comes from the
// second object alone.
TEST_F(SilentAudio, SaysOnceThatItPlaysSilently) {
  testing::internal::CaptureStderr();
  {
    host::sdl::SdlAudio another([] { return 0.0; });
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "kopflos: no audio device (dummy audio driver); playing silently\n");
  EXPECT_TRUE(audio.silent());
}

TEST_F(SilentAudio, PlaysChunksOneAfterAnotherEachAtItsOwnRate) {
  struct Step {
    double atSeconds;
    uint64_t expectedPlayed;
  };
  audio.queue(std::vector<uint8_t>(1000, 0x80), 8000, 1, clockSeconds);   // 0 to 0.125 s
  audio.queue(std::vector<uint8_t>(2205, 0x80), 11025, 2, clockSeconds);  // then 0.1 s of stereo
  // The stereo chunk runs at 11025 * 2 = 22050 bytes a second, so 0.05 s into it 1102.5 bytes are
  // due and 1102 are expected.
  const Step steps[] = {
      {0.0, 0}, {0.05, 400}, {0.125, 1000}, {0.175, 1000 + 1102}, {0.225, 3205}, {5.0, 3205},
  };
  for (const Step& step : steps) {
    clockSeconds = step.atSeconds;
    EXPECT_EQ(audio.bytesPlayed(clockSeconds), step.expectedPlayed) << step.atSeconds;
  }
}

TEST_F(SilentAudio, AChunkAfterSilenceStartsWhenItIsQueued) {
  audio.queue(std::vector<uint8_t>(100, 0x80), 1000, 1, clockSeconds);  // 0 to 0.1 s
  clockSeconds = 2.0;
  EXPECT_EQ(audio.bytesPlayed(clockSeconds), 100u);
  audio.queue(std::vector<uint8_t>(100, 0x80), 1000, 1, clockSeconds);  // 2.0 to 2.1 s, not at once
  EXPECT_EQ(audio.bytesPlayed(clockSeconds), 100u);
  clockSeconds = 2.05;
  EXPECT_EQ(audio.bytesPlayed(clockSeconds), 150u);
  clockSeconds = 2.1;
  EXPECT_EQ(audio.bytesPlayed(clockSeconds), 200u);
}

TEST_F(SilentAudio, RejectsChunksItCannotPlay) {
  const std::vector<uint8_t> bytes(16, 0x80);
  EXPECT_THROW(audio.queue(bytes, -1, 1, clockSeconds), std::invalid_argument);
  EXPECT_THROW(audio.queue(bytes, 8000, 0, clockSeconds), std::invalid_argument);
  // Ten seconds on, a rejected chunk that had been queued after all would show up in the count.
  clockSeconds = 10;
  EXPECT_EQ(audio.bytesPlayed(clockSeconds), 0u);
}

}  // namespace
