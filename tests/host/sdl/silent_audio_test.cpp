// Silent playing without an audio device.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "dummy_drivers.h"
#include "host/sdl/sdl_audio.h"

namespace {

// Builds the audio object under the dummy driver set-up, then checks its stderr notice, its silent
// state and the arguments it refuses.
class SilentAudio : public testing::Test {
 protected:
  // Declared before audio, so it is constructed first and destroyed last.
  sdl_test::DummyDrivers drivers;
  double clockSeconds = 0;
  host::sdl::SdlAudio audio{[this] { return clockSeconds; }};
};

TEST_F(SilentAudio, SaysOnceThatItPlaysSilently) {
  testing::internal::CaptureStderr();
  {
    // The fixture's audio was built before the capture began, so a second one is needed to catch
    // the message.
    host::sdl::SdlAudio another([] { return 0.0; });
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "kopflos: no audio device (dummy audio driver); playing silently\n");
  EXPECT_TRUE(audio.silent());
}

TEST_F(SilentAudio, RejectsChunksItCannotPlay) {
  const std::vector<uint8_t> bytes(16, 0x80);
  EXPECT_THROW(audio.queue(bytes, -1, 1), std::invalid_argument);
  EXPECT_THROW(audio.queue(bytes, 8000, 0), std::invalid_argument);
}

}  // namespace
