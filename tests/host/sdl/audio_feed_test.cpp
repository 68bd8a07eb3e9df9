// The device stream of the SDL host, driven as the card and a device drive it: blocks queued
// when the one before has played, and a device asking for a buffer at its own pace.
#include "host/sdl/audio_feed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

using host::sdl::AudioFeed;
using host::sdl::FeedTiming;

constexpr int deviceRateHz = 48000;
constexpr size_t deviceBufferFrames = 480;

// One block the program hands over, `gapSeconds` after the block before has played.
struct Block {
  std::vector<uint8_t> bytes;
  int rateHz = 11111;
  int channelCount = 2;
  double gapSeconds = 0.0002;
};

// A tone as the card's 8-bit bytes: left a sine, right the same a quarter turn on.
std::vector<uint8_t> tone(size_t frameCount, int rateHz, int channelCount, double hz = 440) {
  std::vector<uint8_t> bytes;
  for (size_t frame = 0; frame < frameCount; ++frame) {
    for (int side = 0; side < channelCount; ++side) {
      const double phase = 2 * std::numbers::pi * hz * static_cast<double>(frame) / rateHz;
      bytes.push_back(static_cast<uint8_t>(std::lround(128 + 100 * std::sin(phase + side))));
    }
  }
  return bytes;
}

// Cuts `bytes` into blocks of `blockBytes`, as the driver does (an odd size splits a pair).
std::vector<Block> blocksOf(const std::vector<uint8_t>& bytes, size_t blockBytes, int rateHz,
                            int channelCount) {
  std::vector<Block> blocks;
  for (size_t at = 0; at < bytes.size(); at += blockBytes) {
    const size_t end = std::min(bytes.size(), at + blockBytes);
    blocks.push_back(Block{{bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(end)},
                           rateHz,
                           channelCount});
  }
  return blocks;
}

// The largest step between neighbouring samples of the 8-bit blocks, on the 16-bit scale.
int largestSourceStep(const std::vector<Block>& blocks) {
  int largest = 0;
  for (const Block& block : blocks) {
    const auto step = static_cast<size_t>(block.channelCount);
    for (size_t at = step; at < block.bytes.size(); ++at) {
      largest = std::max(largest, 256 * std::abs(block.bytes[at] - block.bytes[at - step]));
    }
  }
  return largest;
}

// How a device asks for its buffers: at `speed` times the card's clock, `buffersPerCall` at
// once (a device that asks ahead), and not at all for `stallSeconds` from `stallFromSeconds`
// (a sound server that called late), while it played silence.
struct Device {
  double speed = 1.0;
  size_t buffersPerCall = 1;
  double stallFromSeconds = std::numeric_limits<double>::infinity();
  double stallSeconds = 0;
};

// Plays the blocks one after another on the card's clock while `device` asks for its buffers;
// returns everything the device played, one frame per device frame of time.
std::vector<int16_t> play(const std::vector<Block>& blocks, const Device& device = {},
                          double tailSeconds = 0.2) {
  AudioFeed feed(FeedTiming{.deviceRateHz = deviceRateHz, .leadSeconds = 0.030});
  const size_t callFrames = deviceBufferFrames * device.buffersPerCall;
  const double devicePeriod = static_cast<double>(callFrames) / deviceRateHz / device.speed;
  std::vector<int16_t> heard;
  std::vector<int16_t> buffer(callFrames * 2);
  double blockDue = 0.05;
  double nextFill = 0;
  const auto fillUntil = [&](double untilSeconds) {
    for (; nextFill < untilSeconds; nextFill += devicePeriod) {
      const bool stalled = nextFill >= device.stallFromSeconds &&
                           nextFill < device.stallFromSeconds + device.stallSeconds;
      if (stalled) {
        heard.insert(heard.end(), buffer.size(), 0);
        continue;
      }
      feed.fill(buffer, nextFill);
      heard.insert(heard.end(), buffer.begin(), buffer.end());
    }
  };
  for (const Block& block : blocks) {
    blockDue += block.gapSeconds;
    fillUntil(blockDue);
    feed.queue(block.bytes, block.rateHz, block.channelCount, blockDue);
    blockDue += static_cast<double>(block.bytes.size()) / (block.rateHz * block.channelCount);
  }
  fillUntil(blockDue + tailSeconds);
  return heard;
}

struct Heard {
  size_t longestHeldFrames = 0;  // frames in a row equal to the one before, inside the sound
  int largestStep = 0;
};

// Measures what the device heard; held stretches count within the `soundSeconds` from the first
// sound on, where the tone has not yet ended.
Heard measure(const std::vector<int16_t>& heard, double soundSeconds = 0) {
  Heard found;
  size_t first = heard.size();
  for (size_t at = 0; at < heard.size() && first == heard.size(); ++at) {
    if (std::abs(heard[at]) > 256) first = at / 2;
  }
  const size_t last = first + static_cast<size_t>(soundSeconds * deviceRateHz);
  size_t run = 0;
  for (size_t frame = 1; frame < heard.size() / 2; ++frame) {
    for (size_t side = 0; side < 2; ++side) {
      found.largestStep = std::max(found.largestStep,
                                   std::abs(heard[frame * 2 + side] - heard[frame * 2 - 2 + side]));
    }
    if (frame <= first || frame > last) continue;
    const bool held =
        heard[frame * 2] == heard[frame * 2 - 2] && heard[frame * 2 + 1] == heard[frame * 2 - 1];
    run = held ? run + 1 : 0;
    found.longestHeldFrames = std::max(found.longestHeldFrames, run);
  }
  return found;
}

struct SeamCase {
  const char* name;
  std::vector<Block> blocks;
  Device device;
};

void PrintTo(const SeamCase& seam, std::ostream* out) {
  *out << seam.name;
}

class Seams : public testing::TestWithParam<SeamCase> {};

double secondsOf(const std::vector<Block>& blocks) {
  double seconds = 0;
  for (const Block& block : blocks) {
    seconds += static_cast<double>(block.bytes.size()) / (block.rateHz * block.channelCount);
  }
  return seconds;
}

// A tone never holds still, so any held stretch is a seam; and a seam that drops to zero or
// jumps makes a step larger than any the tone has.
TEST_P(Seams, TheToneGoesOnWithoutAHeldStretchOrAStep) {
  const SeamCase& seam = GetParam();
  // Up to a millisecond before its end, give or take the stretch that follows the device.
  const double soundSeconds = secondsOf(seam.blocks) * (1 - 0.01) - 0.001;
  const Heard heard = measure(play(seam.blocks, seam.device), soundSeconds);
  EXPECT_LE(heard.longestHeldFrames, 4u) << "frames held at 48 kHz";
  EXPECT_LE(heard.largestStep, largestSourceStep(seam.blocks));
}

std::vector<Block> withGaps(std::vector<Block> blocks, double gapSeconds) {
  for (Block& block : blocks) block.gapSeconds = gapSeconds;
  return blocks;
}

INSTANTIATE_TEST_SUITE_P(
    CardBlocks, Seams,
    testing::Values(
        SeamCase{
            "StereoBlocksSplitAtAnOddByte", blocksOf(tone(22222, 11111, 2), 7053, 11111, 2), {}},
        // The program takes microseconds between blocks; here that is a tenth of a percent.
        SeamCase{"BlocksShorterThanTheDeviceBuffer",
                 withGaps(blocksOf(tone(4000, 8000, 1), 41, 8000, 1), 0.000005),
                 {}},
        SeamCase{"HighRateMono", blocksOf(tone(44100, 22050, 1), 7053, 22050, 1), {}},
        SeamCase{"ADeviceThatRunsFast", blocksOf(tone(111110, 11111, 2), 7053, 11111, 2),
                 Device{.speed = 1.008}},
        SeamCase{"ADeviceThatRunsSlow", blocksOf(tone(111110, 11111, 2), 7053, 11111, 2),
                 Device{.speed = 0.992}},
        SeamCase{"ADeviceThatAsksAheadInBursts", blocksOf(tone(44444, 11111, 2), 7053, 11111, 2),
                 Device{.buffersPerCall = 4}}),
    [](const testing::TestParamInfo<SeamCase>& param) { return param.param.name; });

// Where the program keeps the device waiting, the level is held and let down gently, and the
// sound that follows is ramped to: no jump to zero and back.
TEST(AudioFeedWaits, APauseOrANewRateBetweenSoundsNeverJumps) {
  struct Case {
    const char* name;
    std::vector<Block> blocks;
  };
  std::vector<Block> rateChange = blocksOf(tone(5000, 11111, 2), 7053, 11111, 2);
  std::vector<Block> second = withGaps(blocksOf(tone(4000, 8000, 1, 300), 2000, 8000, 1), 0);
  second.front().gapSeconds = 0.3;
  rateChange.insert(rateChange.end(), second.begin(), second.end());
  std::vector<Block> pause = blocksOf(tone(11111, 11111, 2), 7053, 11111, 2);
  pause.back().gapSeconds = 0.05;
  for (const Case& each : {Case{"rate change", rateChange}, Case{"pause mid-sound", pause}}) {
    const Heard heard = measure(play(each.blocks));
    EXPECT_LE(heard.largestStep, largestSourceStep(each.blocks)) << each.name;
  }
}

TEST(AudioFeedWaits, AStreamThatRanDryFadesToSilenceAndStaysThere) {
  const std::vector<int16_t> heard = play(blocksOf(tone(1111, 11111, 2), 7053, 11111, 2), {}, 1.0);
  // The tone stops mid-swing: a quarter of a second later the device hears silence.
  const size_t lastFrames = deviceRateHz / 4;
  for (size_t at = heard.size() - lastFrames * 2; at < heard.size(); ++at) ASSERT_EQ(heard[at], 0);
  EXPECT_LE(measure(heard).largestStep,
            largestSourceStep(blocksOf(tone(1111, 11111, 2), 7053, 11111, 2)));
}

// The largest step between neighbouring frames of `samples`, on either side.
int largestStepIn(const std::vector<int16_t>& samples) {
  int largest = 0;
  for (size_t at = 2; at < samples.size(); ++at) {
    largest = std::max(largest, std::abs(samples[at] - samples[at - 2]));
  }
  return largest;
}

// The device's moment of the last frame that carries sound, in seconds.
double lastSoundSeconds(const std::vector<int16_t>& heard) {
  size_t last = 0;
  for (size_t at = 0; at < heard.size(); ++at) {
    if (std::abs(heard[at]) > 256) last = at / 2;
  }
  return static_cast<double>(last) / deviceRateHz;
}

// A device that stops asking for a while has played silence meanwhile; what was due then is
// lost, and the sound goes on at its moment rather than as late as the device was.
TEST(AudioFeedWaits, AfterADeviceStoppedAskingTheSoundGoesOnAtItsMoment) {
  const std::vector<Block> blocks = blocksOf(tone(33333, 11111, 2), 7053, 11111, 2);
  const double onTime = lastSoundSeconds(play(blocks, {}, 2.0));
  for (const double stallSeconds : {0.1, 0.4, 1.5}) {
    SCOPED_TRACE(stallSeconds);
    const Device stalling{.stallFromSeconds = 0.6, .stallSeconds = stallSeconds};
    const std::vector<int16_t> heard = play(blocks, stalling, 2.0);
    EXPECT_NEAR(lastSoundSeconds(heard), onTime, 0.02);
    // The device's own silence ends where it resumes; the stream there rises to its level.
    const auto resumedAt = static_cast<size_t>((0.6 + stallSeconds) * deviceRateHz + 480) * 2;
    EXPECT_LE(largestStepIn({heard.begin() + static_cast<std::ptrdiff_t>(resumedAt), heard.end()}),
              largestSourceStep(blocks));
  }
}

TEST(AudioFeedWaits, TheStreamRunsItsLeadAheadOfTheDevice) {
  AudioFeed feed(FeedTiming{.deviceRateHz = deviceRateHz, .leadSeconds = 0.030});
  std::vector<int16_t> buffer(deviceBufferFrames * 2);
  feed.fill(buffer, 0.0);
  feed.queue(tone(11111, 11111, 2), 11111, 2, 0.001);
  // A second of sound, begun a lead ahead of the device.
  EXPECT_NEAR(feed.leadSeconds(0.001), 1.030, 0.002);
  feed.fill(buffer, 0.010);
  EXPECT_NEAR(feed.leadSeconds(0.015), 1.016, 0.002);
}

// The next `bufferCount` device buffers `feed` gives, asked for 10 ms apart from `fromSeconds`.
std::vector<int16_t> listen(AudioFeed& feed, size_t bufferCount, double fromSeconds = 0) {
  std::vector<int16_t> heard;
  std::vector<int16_t> buffer(deviceBufferFrames * 2);
  for (size_t at = 0; at < bufferCount; ++at) {
    feed.fill(buffer, fromSeconds + static_cast<double>(at * deviceBufferFrames) / deviceRateHz);
    heard.insert(heard.end(), buffer.begin(), buffer.end());
  }
  return heard;
}

// The ramp of a gain change, in samples of both sides.
constexpr size_t rampSamples = 2 * deviceRateHz * 5 / 1000;

TEST(AudioFeedOutput, TheGainScalesWhatTheDeviceHearsAfterAShortRamp) {
  const std::vector<uint8_t> sound = tone(22222, 11111, 2);
  for (const double gain : {1.0, 0.7, 0.3, 0.0}) {
    SCOPED_TRACE(gain);
    AudioFeed plain(FeedTiming{.deviceRateHz = deviceRateHz});
    AudioFeed scaled(FeedTiming{.deviceRateHz = deviceRateHz});
    scaled.setGain(gain);
    plain.queue(sound, 11111, 2, 0.0001);
    scaled.queue(sound, 11111, 2, 0.0001);
    const std::vector<int16_t> full = listen(plain, 100);
    const std::vector<int16_t> heard = listen(scaled, 100);
    ASSERT_EQ(heard.size(), full.size());
    for (size_t at = 0; at < heard.size(); ++at) {
      if (at < rampSamples) {
        ASSERT_LE(std::abs(heard[at]), std::abs(full[at])) << at;
      } else {
        ASSERT_NEAR(heard[at], full[at] * gain, 0.5) << at;
      }
    }
  }
}

TEST(AudioFeedOutput, APauseHoldsAndFadesAsWhenDryThenGoesOnWhereItStopped) {
  const std::vector<uint8_t> sound = tone(22222, 11111, 2);
  AudioFeed reference(FeedTiming{.deviceRateHz = deviceRateHz});
  AudioFeed paused(FeedTiming{.deviceRateHz = deviceRateHz});
  reference.queue(sound, 11111, 2, 0.0001);
  paused.queue(sound, 11111, 2, 0.0001);
  const std::vector<int16_t> before = listen(paused, 20);
  ASSERT_EQ(before, listen(reference, 20));

  paused.setPaused(true);
  const std::vector<int16_t> during = listen(paused, 30, 0.2);
  // The level heard last, held and let down: silence within a tenth of a second.
  EXPECT_EQ(during[0], before[before.size() - 2]);
  EXPECT_EQ(during[1], before[before.size() - 1]);
  for (size_t at = deviceRateHz / 10 * 2; at < during.size(); ++at) ASSERT_EQ(during[at], 0) << at;

  paused.setPaused(false);
  const std::vector<int16_t> after = listen(paused, 20, 0.5);
  const std::vector<int16_t> continued = listen(reference, 20, 0.2);
  // A short ramp up, then the stream exactly where it stood.
  EXPECT_EQ(std::vector<int16_t>(after.begin() + rampSamples, after.end()),
            std::vector<int16_t>(continued.begin() + rampSamples, continued.end()));
  std::vector<int16_t> heard = before;
  heard.insert(heard.end(), during.begin(), during.end());
  heard.insert(heard.end(), after.begin(), after.end());
  EXPECT_LE(largestStepIn(heard), largestSourceStep({Block{sound}}));
}

TEST(AudioFeedWaits, RejectsChunksItCannotPlay) {
  AudioFeed feed(FeedTiming{});
  const std::vector<uint8_t> bytes(16, 0x80);
  EXPECT_THROW(feed.queue(bytes, 0, 1, 0), std::invalid_argument);
  EXPECT_THROW(feed.queue(bytes, 8000, 3, 0), std::invalid_argument);
}

}  // namespace
