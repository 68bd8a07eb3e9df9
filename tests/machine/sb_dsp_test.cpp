// The Sound Blaster's DSP and mixer, driven through their ports with the DMA controller.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "machine/dma_controller.h"
#include "machine/io_bus.h"
#include "machine/memory.h"
#include "machine/sound_blaster.h"
#include "machine/virtual_clock.h"
#include "support/playing_host.h"

namespace {

using PortWrites = std::vector<std::pair<uint16_t, uint8_t>>;

constexpr uint16_t base = 0x220;
// On page 2 at offset 1000h. The blocks here hold at most 100 bytes, so none reaches the end of
// its 64 KB page, which an 8237 address cannot count past.
constexpr uint32_t bufferAddress = 0x21000;

// A card at 220h on channel 1 with the DMA controllers on one bus.
struct Card {
  // The claims cover the first controller, the page registers, the second controller and the
  // card's sixteen ports, so a test reaches each device by port number, as a program would.
  Card() {
    bus.claim(0x00, 0x0F, dma);
    bus.claim(0x81, 0x8F, dma);
    bus.claim(0xC0, 0xDF, dma);
    bus.claim(base, base + 0xF, card);
  }
  void write(const PortWrites& writes) {
    for (const auto& [port, value] : writes) bus.write(port, value);
  }
  // Commands and their parameters go through the same port. The DSP tells them apart by their
  // order alone, so a command must come with all its parameters before the next one.
  void dsp(const std::vector<uint8_t>& bytes) {
    for (uint8_t byte : bytes) bus.write(base + 0xC, byte);
  }
  // The index written at base + 4 picks the register that the data port base + 5 then reaches.
  void mixer(uint8_t reg, uint8_t value) { write({{base + 4, reg}, {base + 5, value}}); }
  // Puts `bytes` in memory and programs `channel` (0-3) to read them.
  void programDma(const std::vector<uint8_t>& bytes, int channel = 1) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      memory.writePhysical(bufferAddress + static_cast<uint32_t>(i), bytes[i]);
    }
    // The controller counts transfers less one: ten bytes are programmed as 9. `bytes` must not be
    // empty, as its count would wrap to FFFFh.
    const uint16_t count = static_cast<uint16_t>(bytes.size() - 1);
    const uint16_t addressPort = static_cast<uint16_t>(channel * 2);
    // The page ports do not follow the channel order, hence the table.
    const uint16_t pagePorts[] = {0x87, 0x83, 0x81, 0x82};
    // The channel is masked while it is half programmed, and 0Ch resets the flip-flop so that the
    // low bytes go first. Mode 48h is single transfer, memory to device, without auto-initialise.
    // Ten bytes on channel 1 give 05h, 0, 49h, then 00h and 10h at port 2, page 2 at 83h, 9 and 0
    // at port 3, and 01h. Unmasking comes last because a DSP already waiting takes its bytes at
    // that moment.
    write({{0x0A, uint8_t(4 + channel)},
           {0x0C, 0},
           {0x0B, uint8_t(0x48 + channel)},
           {addressPort, bufferAddress & 0xFF},
           {addressPort, (bufferAddress >> 8) & 0xFF},
           {pagePorts[channel], bufferAddress >> 16},
           {uint16_t(addressPort + 1), count & 0xFF},
           {uint16_t(addressPort + 1), count >> 8},
           {0x0A, uint8_t(channel)}});
  }
  // The DSP command that plays `length` bytes single-cycle.
  static std::vector<uint8_t> singleCycle(uint16_t length) {
    // The DSP also takes the length less one, low byte first: 10 becomes 14h, 9, 0. A length of 0
    // would be sent as FFFFh.
    return {0x14, uint8_t((length - 1) & 0xFF), uint8_t((length - 1) >> 8)};
  }
  // Bit 1 of the status is channel 1's terminal count. On an 8237 reading the status clears these
  // bits, so ask once for each block.
  bool dmaEnded() { return (bus.read(0x08) & 0x02) != 0; }

  // Lets the machine's time go on to `seconds`, as a wait of the program does.
  void waitUntil(double seconds) { clock.wait(seconds, host::Wait::clock); }

  // The order of the members matters: the clock is built on the host, the controller on the
  // memory, and the card on host, clock and controller.
  testing_support::PlayingHost host;
  machine::VirtualClock clock{host, host};
  machine::Memory memory;
  machine::DmaController dma{memory};
  machine::IoBus bus;
  machine::SoundBlaster card{host, clock, dma, base, 1};
};

TEST(SoundBlasterDsp, ResetAnswersAAhOnlyAfterTheLineWentUpAndDown) {
  struct Case {
    const char* what;
    PortWrites writes;
    bool answers;
  };
  // Bit 0 must go from 1 to 0 at base + 6. FFh then FEh does that too, while a lone 0 has no 1
  // before it.
  const Case cases[] = {
      {"1 then 0", {{base + 6, 1}, {base + 6, 0}}, true},
      {"only bit 0 counts", {{base + 6, 0xFF}, {base + 6, 0xFE}}, true},
      {"still held in reset", {{base + 6, 1}}, false},
      {"0 alone", {{base + 6, 0}}, false},
      {"another port", {{base + 7, 1}, {base + 7, 0}}, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Card machine;
    machine.write(test.writes);
    // Bit 7 at base + Eh says that a byte is waiting, and reading base + Ah takes it.
    EXPECT_EQ(machine.bus.read(base + 0xE) & 0x80, test.answers ? 0x80 : 0);
    if (test.answers) {
      EXPECT_EQ(machine.bus.read(base + 0xA), 0xAA);
      EXPECT_EQ(machine.bus.read(base + 0xE) & 0x80, 0);  // the byte was taken
    }
  }
  Card held;
  held.write({{base + 6, 1}});
  EXPECT_EQ(held.bus.read(base + 0xC) & 0x80, 0x80);  // no commands while held in reset
}

TEST(SoundBlasterDsp, ASingleCycleBlockPlaysTheChannelsBytesAndEndsWhenTheyHaveBeenPlayed) {
  Card machine;
  const std::vector<uint8_t> samples = {0, 50, 128, 200, 255, 7, 9, 11, 13, 15};
  machine.programDma(samples);
  // Full volume, so that the host's bytes can be compared with the samples unscaled.
  machine.mixer(0x22, 0xFF);
  machine.dsp({0xD1, 0x40, 165});
  machine.dsp(Card::singleCycle(10));

  // The host has the whole block before any time has passed; only the card's and the controller's
  // view of it is paced.
  ASSERT_EQ(machine.host.chunks.size(), 1u);
  EXPECT_EQ(machine.host.chunks[0].bytes, samples);
  EXPECT_EQ(machine.host.chunks[0].rateHz, 10989);  // 1000000 / (256 - 165)
  EXPECT_EQ(machine.host.chunks[0].channelCount, 1);
  EXPECT_TRUE(machine.host.chunks[0].speakerOn);
  const double durationSeconds = 10 / 10989.0;
  ASSERT_TRUE(machine.card.blockEndsAt());
  EXPECT_NEAR(*machine.card.blockEndsAt(), durationSeconds, 1e-9);

  // At 95% of the block 9.5 bytes have gone by, so nine count as played. The channel's count went
  // from 9 to 0, and only the tenth transfer takes it past 0 to the terminal count.
  machine.waitUntil(durationSeconds * 0.95);  // the last byte still playing
  EXPECT_FALSE(machine.dmaEnded());
  EXPECT_FALSE(machine.card.interruptPending());
  EXPECT_EQ(machine.dma.currentCount(1), 0);  // nine bytes taken, one to go

  machine.waitUntil(durationSeconds);
  EXPECT_TRUE(machine.dmaEnded());
  // Without auto-initialise the controller masks the channel at its terminal count.
  EXPECT_TRUE(machine.dma.masked(1));
  EXPECT_TRUE(machine.card.interruptPending());
  EXPECT_FALSE(machine.card.blockEndsAt());
  machine.bus.read(base + 0xE);  // the acknowledge
  EXPECT_FALSE(machine.card.interruptPending());
}

TEST(SoundBlasterDsp, TheTimeConstantSetsTheRateOfAllBytesAndStereoHalvesItPerSide) {
  struct Case {
    uint8_t timeConstant;
    bool stereo;
    int rateHz;
    int channelCount;
  };
  // The rate is 1000000 / (256 - constant), rounded down: 211 gives 1000000 / 45 = 22222, and in
  // stereo 11111 for each side.
  const Case cases[] = {
      {165, false, 10989, 1}, {211, false, 22222, 1}, {211, true, 11111, 2},
      {131, false, 8000, 1},  {194, false, 16129, 1}, {0, false, 3906, 1},
  };
  for (const Case& test : cases) {
    // As a uint8_t the constant would be printed as a character.
    SCOPED_TRACE(int(test.timeConstant));
    Card machine;
    machine.mixer(0x0E, test.stereo ? 0x22 : 0x00);
    machine.programDma({1, 2, 3, 4});
    machine.dsp({0xD1, 0x40, test.timeConstant});
    machine.dsp(Card::singleCycle(4));
    ASSERT_EQ(machine.host.chunks.size(), 1u);
    EXPECT_EQ(machine.host.chunks[0].rateHz, test.rateHz);
    EXPECT_EQ(machine.host.chunks[0].channelCount, test.channelCount);
  }
}

TEST(SoundBlasterDsp, HighSpeedTakesNoCommandsUntilItsBlockEnds) {
  Card machine;
  machine.programDma(std::vector<uint8_t>(100, 140));
  // 48h sets the block length, again less one (99 for 100 bytes), and 91h starts it at high speed.
  machine.dsp({0xD1, 0x40, 211, 0x48, 99, 0, 0x91});
  EXPECT_TRUE(machine.card.highSpeed());
  EXPECT_EQ(machine.bus.read(base + 0xC) & 0x80, 0x80);
  machine.dsp({0xD3});  // ignored: the speaker stays on
  EXPECT_TRUE(machine.card.speakerOn());

  // 100 bytes at 22222 Hz last 4.5 ms, so one second is well past the end.
  machine.waitUntil(1.0);
  EXPECT_TRUE(machine.dmaEnded());
  EXPECT_FALSE(machine.card.highSpeed());
  EXPECT_EQ(machine.bus.read(base + 0xC) & 0x80, 0);
  machine.dsp({0xD3});
  EXPECT_FALSE(machine.card.speakerOn());
  // The ignored D3h left no call behind: the host hears of one switch on and one off.
  EXPECT_EQ(machine.host.speakerCalls, (std::vector<bool>{true, false}));
  ASSERT_EQ(machine.host.chunks.size(), 1u);
  EXPECT_EQ(machine.host.chunks[0].bytes.size(), 100u);
}

TEST(SoundBlasterDsp, OddStereoBlocksHandTheHostWholePairsAndLoseNoByte) {
  Card machine;
  machine.mixer(0x0E, 0x22);
  machine.mixer(0x22, 0xFF);
  machine.dsp({0xD1, 0x40, 211});
  // Three bytes leave one over: 3 is held after the first block, the second uses it up with 4, 5
  // and 6, and the third leaves 9.
  const std::vector<std::vector<uint8_t>> blocks = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  for (const auto& block : blocks) {
    machine.programDma(block);
    machine.dsp(Card::singleCycle(3));
    machine.waitUntil(machine.clock.now() + 1.0);
    EXPECT_TRUE(machine.dmaEnded());  // the byte held for its partner does not hold up the end
  }
  // No partner will come for the held 9, and switching the speaker off hands it over.
  machine.dsp({0xD3});
  EXPECT_EQ(machine.host.allBytes(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The second block begins with a right byte, which joins the left one held from the first.
  ASSERT_EQ(machine.host.chunks.size(), 4u);
  EXPECT_EQ(machine.host.chunks[0].bytes, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(machine.host.chunks[1].bytes, (std::vector<uint8_t>{3, 4, 5, 6}));
  EXPECT_EQ(machine.host.chunks[2].bytes, (std::vector<uint8_t>{7, 8}));
  EXPECT_EQ(machine.host.chunks[3].bytes, (std::vector<uint8_t>{9}));  // the last, at D3h
}

TEST(SoundBlasterDsp, SpeakerAndMasterVolumeShapeWhatIsHeard) {
  struct Case {
    const char* what;
    bool speakerOn;
    uint8_t masterVolume;
    bool stereo;
    std::vector<uint8_t> heard;
  };
  const std::vector<uint8_t> samples = {0, 255, 128, 200};
  // Each side's level is the top three bits of its nibble, left in the high one: 99h is 4 on both
  // sides, E0h is 7 and 0. Samples scale around the silent 128 and round towards it: 255 gives 127
  // * 4 / 7 = 72, so 200, and 0 gives -73, so 55. A silenced block still reaches the host, as
  // bytes of 128.
  const Case cases[] = {
      {"full volume", true, 0xFF, false, samples},
      {"speaker off", false, 0xFF, false, {128, 128, 128, 128}},
      {"volume 0", true, 0x00, false, {128, 128, 128, 128}},
      {"level 4 of 7 (the reset value)", true, 0x99, false, {55, 200, 128, 169}},
      {"left full, right silent", true, 0xE0, true, {0, 128, 128, 128}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Card machine;
    machine.mixer(0x22, test.masterVolume);
    if (test.stereo) machine.mixer(0x0E, 0x02);
    if (test.speakerOn) machine.dsp({0xD1});
    machine.programDma(samples);
    machine.dsp(Card::singleCycle(4));
    EXPECT_EQ(machine.host.allBytes(), test.heard);
  }
}

TEST(SoundBlasterDsp, ABlockWaitsForItsChannelAndEndsOnlyWithTheDspsCount) {
  Card onOtherChannel;
  onOtherChannel.mixer(0x22, 0xFF);
  onOtherChannel.dsp({0xD1});
  onOtherChannel.programDma({1, 2, 3}, 3);  // the card listens on channel 1
  onOtherChannel.dsp(Card::singleCycle(3));
  onOtherChannel.waitUntil(10);
  EXPECT_TRUE(onOtherChannel.host.chunks.empty());
  EXPECT_EQ(onOtherChannel.bus.read(0x08), 0);
  EXPECT_FALSE(onOtherChannel.card.blockEndsAt());  // nothing to wake the machine for
  onOtherChannel.programDma({4, 5, 6}, 1);          // late, but the DSP still waits for its bytes
  EXPECT_EQ(onOtherChannel.bus.read(0x08), 0);      // taken now, and playing
  onOtherChannel.waitUntil(20);
  // Only bit 1 is set: channel 1 ended, while channel 3 never moved.
  EXPECT_EQ(onOtherChannel.bus.read(0x08), 0x02);
  EXPECT_EQ(onOtherChannel.host.allBytes(), (std::vector<uint8_t>{4, 5, 6}));

  // The channel ends before the DSP's count: the controller reports its end, the DSP goes on
  // waiting for bytes and raises no interrupt.
  Card shortChannel;
  shortChannel.programDma({1, 2});
  // Two of the five bytes come, then the channel is done and three stay owing.
  shortChannel.dsp(Card::singleCycle(5));
  shortChannel.waitUntil(10);
  EXPECT_TRUE(shortChannel.dmaEnded());
  EXPECT_FALSE(shortChannel.card.interruptPending());

  // The DSP's count ends first: an interrupt, but the channel never reaches its terminal count.
  Card shortCount;
  shortCount.mixer(0x22, 0xFF);
  shortCount.dsp({0xD1});
  shortCount.programDma({1, 2, 3, 4, 5});
  // Two transfers take the channel's count from 4 to 2, short of the wrap that signals its end.
  shortCount.dsp(Card::singleCycle(2));
  shortCount.waitUntil(10);
  EXPECT_FALSE(shortCount.dmaEnded());
  EXPECT_TRUE(shortCount.card.interruptPending());
  EXPECT_EQ(shortCount.host.allBytes(), (std::vector<uint8_t>{1, 2}));
}

TEST(SoundBlasterDsp, ResetStopsTheBlockAndSwitchesTheSpeakerOff) {
  Card machine;
  machine.programDma({1, 2, 3, 4});
  machine.dsp({0xD1});
  machine.dsp(Card::singleCycle(4));
  // The clock has not moved since the block began, so the reset comes before its first byte has
  // played out.
  machine.write({{base + 6, 1}, {base + 6, 0}});
  EXPECT_FALSE(machine.card.speakerOn());
  EXPECT_EQ(machine.host.speakerCalls, (std::vector<bool>{true, false}));
  // Long past the moment the block would have ended, neither the controller nor the card may
  // report an end.
  machine.waitUntil(1.0);
  EXPECT_FALSE(machine.dmaEnded());
  EXPECT_FALSE(machine.card.interruptPending());
}

TEST(SoundBlasterMixer, RegistersReadBackAndRegister0ResetsThem) {
  Card machine;
  EXPECT_EQ(machine.card.mixerRegister(0x22), 0x99);
  machine.mixer(0x22, 0xFF);
  machine.mixer(0x0E, 0x22);
  // Only the index is written, so the read at base + 5 shows the register without changing it.
  machine.bus.write(base + 4, 0x22);
  EXPECT_EQ(machine.bus.read(base + 5), 0xFF);
  // Selecting register 0 is not enough here: the data write is part of the reset, which brings 22h
  // back to 99h and 0Eh to mono.
  machine.mixer(0x00, 0x00);
  EXPECT_EQ(machine.card.mixerRegister(0x22), 0x99);
  EXPECT_EQ(machine.card.mixerRegister(0x0E), 0x00);
}

}  // namespace
