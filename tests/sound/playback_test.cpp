// Playing WAV files through the emulated card: the commands, the blocks and the port sequence.
#include "sound/playback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_end.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "sound/blaster_settings.h"
#include "sound_machine.h"

namespace {

using sound_testing::configWith;
using sound_testing::rampSamples;
using sound_testing::SoundMachine;
using sound_testing::WaveFile;

constexpr int dspPort = 0x22C;
constexpr int speakerOn = 0xD1;
constexpr int speakerOff = 0xD3;

WaveFile soundOf(int32_t sampleRate, int16_t channelCount, int32_t byteRate, int lengthBytes) {
  WaveFile file;
  file.sampleRate = sampleRate;
  file.channelCount = channelCount;
  file.byteRate = byteRate;
  file.samples = rampSamples(lengthBytes);
  return file;
}

std::vector<uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(PlayWave, TheByteRatePicksTheCommandsAndTheRateAndChannelsTheTimeConstant) {
  struct Case {
    int32_t sampleRate;
    int16_t channelCount;
    int32_t byteRate;
    int timeConstant;
    bool highSpeed;
  };
  const Case cases[] = {
      {22050, 1, 22050, 211, true}, {22000, 1, 22000, 211, false},
      {11025, 2, 22050, 211, true}, {11025, 1, 11025, 165, false},
      {8000, 1, 8000, 131, false},  {16000, 1, 16000, 194, false},  // 193.5 goes to the even 194
      {44100, 1, 1, 233, false},  // the stored byte rate decides, not the sample rate
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.sampleRate * 10 + test.channelCount);
    SoundMachine machine("commands");
    machine.writeFile("test.wav",
                      soundOf(test.sampleRate, test.channelCount, test.byteRate, 10).bytes());
    playWave("test.wav");
    std::vector<int> expected = {speakerOn, 0x40, test.timeConstant};
    if (test.highSpeed) {
      expected.insert(expected.end(), {0x48, 9, 0, 0x91});
    } else {
      expected.insert(expected.end(), {0x14, 9, 0});
    }
    expected.push_back(speakerOff);
    EXPECT_EQ(machine.writesTo(dspPort), expected);
    std::vector<int> registers = {0x00, 0x22};
    std::vector<int> values = {0x00, 0xFF};
    if (test.channelCount == 2) {
      registers.push_back(0x0E);
      values.push_back(0x22);
    }
    EXPECT_EQ(machine.writesTo(0x224), registers);
    EXPECT_EQ(machine.writesTo(0x225), values);
    ASSERT_EQ(machine.host.chunks.size(), 1u);
    EXPECT_EQ(machine.host.chunks[0].channelCount, test.channelCount);
  }
}

TEST(PlayWave, SplitsTheSamplesIntoBlocksOfAtMost7053BytesAndPlaysEveryOne) {
  struct Case {
    int lengthBytes;
    std::vector<int> blockLengths;
  };
  const Case cases[] = {
      {7053, {7053}},
      {7054, {7053, 1}},
      {20000, {7053, 7053, 5894}},
      {1, {1}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.lengthBytes);
    SoundMachine machine("blocks");
    const WaveFile file = soundOf(22050, 1, 22050, test.lengthBytes);
    machine.writeFile("test.wav", file.bytes());
    playWave("test.wav");
    // The time constant and the mixer on block 1 only; every block its own high-speed transfer.
    std::vector<int> expected = {speakerOn, 0x40, 211};
    for (int length : test.blockLengths) {
      expected.insert(expected.end(), {0x48, (length - 1) & 0xFF, (length - 1) >> 8, 0x91});
    }
    expected.push_back(speakerOff);
    EXPECT_EQ(machine.writesTo(dspPort), expected);
    EXPECT_EQ(machine.writesTo(0x224).size(), 2u);
    EXPECT_EQ(machine.writesTo(0x20), (std::vector<int>{0x20}));  // once for the whole sound
    EXPECT_EQ(machine.host.allBytes(), bytesOf(file.samples));
    EXPECT_EQ(machine.host.speakerCalls, (std::vector<bool>{true, false}));
    // Each block waited for its end: the sound took as long as it plays.
    EXPECT_GE(machine.machine.now(), test.lengthBytes / 22222.0);
  }
}

TEST(PlayWave, ASampleFileShorterThanItsDataLengthPlaysZerosForTheRest) {
  SoundMachine machine("short-data");
  WaveFile file = soundOf(8000, 1, 8000, 10);
  file.dataLength = 16;
  machine.writeFile("test.wav", file.bytes());
  playWave("test.wav");
  std::vector<uint8_t> expected = bytesOf(file.samples);
  expected.resize(16, 0);
  EXPECT_EQ(machine.host.allBytes(), expected);
}

TEST(PlayWave, NothingToPlaySwitchesTheSpeakerOnAndOffAndStartsNoTransfer) {
  for (int32_t dataLength : {0, -1}) {
    SCOPED_TRACE(dataLength);
    SoundMachine machine("empty");
    WaveFile file = soundOf(11025, 1, 11025, 0);
    file.dataLength = dataLength;
    machine.writeFile("test.wav", file.bytes());
    playWave("test.wav");
    EXPECT_EQ(machine.writesTo(dspPort), (std::vector<int>{speakerOn, speakerOff}));
    EXPECT_TRUE(machine.writesTo(0x0A).empty());
    EXPECT_EQ(machine.writesTo(0x20), (std::vector<int>{0x20}));
    EXPECT_TRUE(machine.host.chunks.empty());
  }
}

TEST(PlayWave, EachFailurePrintsItsLineAtTheCursorAndEndsTheProgramBeforeAnySound) {
  struct Case {
    const char* message;
    machine::MachineConfig config;
    WaveFile file;
  };
  machine::MachineConfig emptyBlaster = configWith("", false);
  emptyBlaster.environment = {"BLASTER="};
  WaveFile noRate = soundOf(0, 1, 0, 10);
  WaveFile noChannels = soundOf(11025, 0, 11025, 10);
  WaveFile sixteenBits = soundOf(11025, 1, 22050, 10);
  sixteenBits.bitsPerSample = 16;
  const WaveFile good = soundOf(11025, 1, 11025, 10);
  const Case cases[] = {
      {"Bad DMA Channel specified!", configWith("A220 D8"), good},
      {"No Port Base Address Given!", configWith("ACB D1"), good},
      {"No BLASTER Environment Variable Set!", configWith("", false), good},
      {"No BLASTER Environment Variable Set!", emptyBlaster, good},
      {"SoundBlaster Card Would Not Reset!", configWith("A220 D1", false), good},
      {"SoundBlaster Card Would Not Reset!", configWith("A240 D1"), good},  // no card there
      {"Bad Wave File Format", configWith(""), sixteenBits},
      {"Bad Wave File Format", configWith(""), noRate},
      {"Bad Wave File Format", configWith(""), noChannels},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.message);
    SoundMachine machine("failures", test.config);
    machine.writeFile("test.wav", test.file.bytes());
    setScreenMode(13);
    setTextCursor(7, 3);
    try {
      playWave("test.wav");
      FAIL() << "playWave returned";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exitStatus, 0);
      EXPECT_EQ(end.message, test.message);
    }
    ASSERT_FALSE(machine.host.printed.empty());
    EXPECT_EQ(machine.host.printed.back().text, test.message);
    EXPECT_EQ(machine.host.printed.back().row, 7);
    EXPECT_EQ(machine.host.printed.back().column, 3);
    EXPECT_EQ(textRow(), 8);  // with a line end
    // The speaker was never switched on and the DMA controller never touched.
    EXPECT_TRUE(machine.writesTo(dspPort).empty());
    EXPECT_TRUE(machine.writesTo(0x0A).empty());
    EXPECT_TRUE(machine.host.speakerCalls.empty());
  }
}

TEST(PlayWave, ACardThatNeverFinishesABlockEndsTheProgramSoonAfterTheBlockWasDue) {
  // The card listens on channel 1, the settings name channel 3: no byte ever moves.
  SoundMachine machine("never-finishes", configWith("A220 D3"));
  machine.writeFile("test.wav", soundOf(11025, 1, 11025, 7053).bytes());
  try {
    playWave("test.wav");
    FAIL() << "playWave returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(end.message, "SoundBlaster Card Did Not Finish!");
  }
  // The block would have played in 0.64 s; two seconds' grace on top, counted on the clock.
  EXPECT_GT(machine.machine.now(), 2.6);
  EXPECT_LT(machine.machine.now(), 3.0);
}

// The port accesses of one later block (no time constant, no mixer), with polls shown once.
std::vector<std::string> blockSequence(int channel, uint32_t address) {
  const bool second = channel >= 4;
  const int c = channel % 4;
  const int addressPorts[] = {0x00, 0x02, 0x04, 0x06, 0xC0, 0xC4, 0xC8, 0xCC};
  const int countPorts[] = {0x01, 0x03, 0x05, 0x07, 0xC2, 0xC6, 0xCA, 0xCE};
  const int pagePorts[] = {0x87, 0x83, 0x81, 0x82, 0x8F, 0x8B, 0x89, 0x8A};
  auto line = [](const char* direction, int port, unsigned value) {
    char text[32];
    std::snprintf(text, sizeof text, "%s %02x %02x", direction, port, value);
    return std::string(text);
  };
  const int mask = second ? 0xD4 : 0x0A;
  const int status = second ? 0xD0 : 0x08;
  return {line("out", mask, 4 + c),
          line("out", second ? 0xD8 : 0x0C, 0),
          line("out", second ? 0xD6 : 0x0B, 0x48 + c),
          line("out", addressPorts[channel], address & 0xFF),
          line("out", addressPorts[channel], (address >> 8) & 0xFF),
          line("out", pagePorts[channel], address >> 16),
          line("out", countPorts[channel], 0x8C),
          line("out", countPorts[channel], 0x1B),
          line("out", mask, c),
          line("in", dspPort, 0x7F),
          line("out", dspPort, 0x14),
          line("in", dspPort, 0x7F),
          line("out", dspPort, 0x8C),
          line("in", dspPort, 0x7F),
          line("out", dspPort, 0x1B),
          line("in", status, 0),  // the first read, discarded, and the polls after it
          line("in", status, 1 << c),
          line("in", 0x22E, 0x7F)};
}

TEST(StartDmaTransfer, ProgramsTheControllerOfChannel1And5PortByPort) {
  for (int channel : {1, 5}) {
    SCOPED_TRACE(channel);
    SoundMachine machine("sequence", configWith("", true, channel));
    sbBasePort = 0x220;
    sbDmaChannel = static_cast<int16_t>(channel);
    DosBuffer filler(0x9000);  // so that the block lies above the first 64 KiB
    const DosBuffer buffer(7053);
    const uint32_t address = uint32_t{buffer.segment()} * 16 + buffer.offset();
    ASSERT_GE(address, 0x10000u);
    machine.trace.clear();
    startDmaTransfer(buffer, 7053, 11025, 11025, 1, 2);
    EXPECT_EQ(machine.trace, blockSequence(channel, address));
  }
}

}  // namespace
