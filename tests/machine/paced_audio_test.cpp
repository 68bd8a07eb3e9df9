// The card's pacer: queued bytes play one chunk after another on the machine's clock.
#include "machine/paced_audio.h"

#include <gtest/gtest.h>

namespace {

TEST(PacedAudio, QueuedBytesPlayOneChunkAfterAnother) {
  machine::PacedAudio audio;
  audio.queue(1000, 10000, 1, 0);  // plays 0 to 0.1 s
  EXPECT_EQ(audio.bytesPlayed(0), 0u);
  EXPECT_EQ(audio.bytesPlayed(0.05), 500u);
  audio.queue(1000, 5000, 2, 0.05);  // waits for the first: plays 0.1 to 0.2 s
  EXPECT_EQ(audio.bytesPlayed(0.1), 1000u);
  EXPECT_EQ(audio.bytesPlayed(0.15), 1500u);
  EXPECT_EQ(audio.bytesPlayed(0.2), 2000u);
  EXPECT_EQ(audio.bytesPlayed(1), 2000u);
  // After a silence a chunk starts when it is queued.
  audio.queue(30, 22050, 1, 1);
  EXPECT_EQ(audio.bytesPlayed(1 + 10.0 / 22050), 2010u);
}

TEST(PacedAudio, EveryByteIsPlayedAtTheMomentTheBlockEnds) {
  // The card's terminal count waits for the last byte, so rounding must not leave one behind.
  machine::PacedAudio audio;
  double now = 0;
  for (int block = 0; block < 50; ++block) {
    audio.queue(3001, 1000000 / (256 - 211), 1, now);
    now += 3001.0 / (1000000 / (256 - 211));
    EXPECT_EQ(audio.bytesPlayed(now), 3001u * (block + 1));
  }
}

TEST(PacedAudio, HoldsOnlyWhatStillPlaysThoughNobodyAsks) {
  machine::PacedAudio audio;
  double now = 0;
  for (int chunk = 0; chunk < 10000; ++chunk) {
    audio.queue(100, 10000, 1, now);
    now += 0.01;  // each chunk has played out when the next comes
  }
  EXPECT_EQ(audio.heldChunkCount(), 1u);
  EXPECT_EQ(audio.bytesPlayed(now), 1000000u);
}

}  // namespace
