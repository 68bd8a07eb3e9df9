// Conversion and played-byte accounting of the SDL host's audio feed, driven like a device would.
#include "host/sdl/audio_feed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using host::sdl::AudioFeed;
using host::sdl::DeviceFormat;

constexpr DeviceFormat device{.format = AUDIO_S16SYS, .channelCount = 2, .rateHz = 48000};
constexpr size_t deviceBytesPerSecond = 48000 * 4;
constexpr size_t callbackBytes = 1024 * 4;  // what a 1024-frame device buffer asks for

// One device callback's worth of samples, read back as left/right pairs.
std::vector<int16_t> fillOnce(AudioFeed& feed, size_t lengthBytes = callbackBytes) {
  std::vector<uint8_t> bytes(lengthBytes, 0xAA);
  feed.fill(bytes);
  std::vector<int16_t> samples(lengthBytes / 2);
  std::memcpy(samples.data(), bytes.data(), lengthBytes);
  return samples;
}

// Drives the feed until everything queued has been played; returns the device bytes it took.
size_t deviceBytesUntilPlayed(AudioFeed& feed) {
  size_t taken = 0;
  uint64_t lastPlayed = feed.sourceBytesPlayed();
  while (feed.sourceBytesPlayed() < feed.sourceBytesQueued()) {
    fillOnce(feed);
    taken += callbackBytes;
    const uint64_t played = feed.sourceBytesPlayed();
    EXPECT_GE(played, lastPlayed);
    lastPlayed = played;
    if (taken > 100 * deviceBytesPerSecond) {
      ADD_FAILURE() << "the queued bytes never finish playing";
      break;
    }
  }
  return taken;
}

TEST(AudioFeed, CountsSourceBytesInProportionAsTheDeviceTakesThem) {
  AudioFeed feed(device);
  const std::vector<uint8_t> oneSecond(8000, 0xC0);
  feed.queue(oneSecond, 8000, 1);
  EXPECT_EQ(feed.sourceBytesPlayed(), 0u);
  size_t taken = 0;
  size_t soundFrames = 0;
  while (taken < deviceBytesPerSecond / 2) {
    for (const int16_t sample : fillOnce(feed)) soundFrames += sample > 8000 ? 1 : 0;
    taken += callbackBytes;
  }
  // Half a second taken is half the bytes, give or take the resampler's delay.
  const double expected = 8000.0 * static_cast<double>(taken) / deviceBytesPerSecond;
  EXPECT_NEAR(static_cast<double>(feed.sourceBytesPlayed()), expected, 16.0);
  // All of it counts once its converted sound has been taken, and not before.
  while (feed.sourceBytesPlayed() < 8000) {
    for (const int16_t sample : fillOnce(feed)) soundFrames += sample > 8000 ? 1 : 0;
    taken += callbackBytes;
    ASSERT_LT(taken, 2 * deviceBytesPerSecond);
  }
  EXPECT_EQ(feed.sourceBytesPlayed(), 8000u);
  EXPECT_NEAR(static_cast<double>(taken), static_cast<double>(deviceBytesPerSecond),
              static_cast<double>(callbackBytes));
  // The whole second was heard, its last samples too (two samples a frame).
  EXPECT_NEAR(static_cast<double>(soundFrames) / 2, 48000.0, 64.0);
  for (const int16_t sample : fillOnce(feed)) ASSERT_EQ(sample, 0);
}

TEST(AudioFeed, ChunksOfDifferentRatesLastTheirOwnLength) {
  AudioFeed feed(device);
  feed.queue(std::vector<uint8_t>(4410, 0x80), 11025, 2);    // 0.2 s of stereo
  feed.queue(std::vector<uint8_t>(4410, 0x80), 44100, 1);    // 0.1 s of mono
  feed.queue(std::vector<uint8_t>(2205, 0x80), 44100, 1);    // 0.05 s more of the same
  feed.queue(std::vector<uint8_t>(2000, 0x80), 1000000, 1);  // 2 ms at the card's fastest
  const size_t taken = deviceBytesUntilPlayed(feed);
  EXPECT_EQ(feed.sourceBytesPlayed(), 4410u + 4410u + 2205u + 2000u);
  EXPECT_NEAR(static_cast<double>(taken), 0.352 * deviceBytesPerSecond,
              2.0 * static_cast<double>(callbackBytes));
}

TEST(AudioFeed, ConvertsUnsignedBytesAndKeepsLeftAndRightApart) {
  AudioFeed feed(device);
  std::vector<uint8_t> stereo;
  for (int frame = 0; frame < 2400; ++frame) stereo.insert(stereo.end(), {0xFF, 0x80});
  // Split inside a left/right pair: the left byte waits for its right one.
  feed.queue(std::span(stereo).first(1001), 48000, 2);
  feed.queue(std::span(stereo).subspan(1001), 48000, 2);
  const std::vector<int16_t> samples = fillOnce(feed);
  for (size_t frame = 100; frame < 900; ++frame) {
    ASSERT_GT(samples[frame * 2], 30000) << frame;
    ASSERT_LT(std::abs(samples[frame * 2 + 1]), 200) << frame;
  }
  deviceBytesUntilPlayed(feed);
  EXPECT_EQ(feed.sourceBytesPlayed(), stereo.size());
}

TEST(AudioFeed, PlaysSilenceWithNothingQueuedAndResumesAfterARunDry) {
  AudioFeed feed(device);
  for (const int16_t sample : fillOnce(feed)) ASSERT_EQ(sample, 0);
  feed.queue(std::vector<uint8_t>(480, 0xC0), 48000, 1);
  deviceBytesUntilPlayed(feed);
  EXPECT_EQ(feed.sourceBytesPlayed(), 480u);
  for (const int16_t sample : fillOnce(feed)) ASSERT_EQ(sample, 0);
  // The same run goes on after it ran dry.
  feed.queue(std::vector<uint8_t>(4800, 0xC0), 48000, 1);
  const std::vector<int16_t> samples = fillOnce(feed);
  EXPECT_GT(samples[400], 8000);
  deviceBytesUntilPlayed(feed);
  EXPECT_EQ(feed.sourceBytesPlayed(), 480u + 4800u);
}

TEST(AudioFeed, RejectsChunksItCannotPlay) {
  AudioFeed feed(device);
  const std::vector<uint8_t> bytes(16, 0x80);
  EXPECT_THROW(feed.queue(bytes, 0, 1), std::invalid_argument);
  EXPECT_THROW(feed.queue(bytes, 8000, 3), std::invalid_argument);
  EXPECT_EQ(feed.sourceBytesQueued(), 0u);
  feed.queue({}, 8000, 1);
  EXPECT_EQ(feed.sourceBytesQueued(), 0u);
}

}  // namespace
