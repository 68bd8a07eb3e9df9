// The 8237 controllers and page registers, driven through their ports.
#include "machine/dma_controller.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "machine/io_bus.h"
#include "machine/memory.h"

namespace {

using PortWrites = std::vector<std::pair<uint16_t, uint8_t>>;

struct Dma {
  Dma() {
    bus.claim(0x00, 0x0F, dma);
    bus.claim(0x81, 0x8F, dma);
    bus.claim(0xC0, 0xDF, dma);
  }
  void write(const PortWrites& writes) {
    for (const auto& [port, value] : writes) bus.write(port, value);
  }
  machine::Memory memory;
  machine::DmaController dma{memory};
  machine::IoBus bus;
};

// The ports of one channel as the AT has them.
struct ChannelPorts {
  int channel;
  uint16_t address, count, page, mask, mode, flipFlop, status;
};

constexpr ChannelPorts channelPorts[] = {
    {0, 0x00, 0x01, 0x87, 0x0A, 0x0B, 0x0C, 0x08}, {1, 0x02, 0x03, 0x83, 0x0A, 0x0B, 0x0C, 0x08},
    {2, 0x04, 0x05, 0x81, 0x0A, 0x0B, 0x0C, 0x08}, {3, 0x06, 0x07, 0x82, 0x0A, 0x0B, 0x0C, 0x08},
    {4, 0xC0, 0xC2, 0x8F, 0xD4, 0xD6, 0xD8, 0xD0}, {5, 0xC4, 0xC6, 0x8B, 0xD4, 0xD6, 0xD8, 0xD0},
    {6, 0xC8, 0xCA, 0x89, 0xD4, 0xD6, 0xD8, 0xD0}, {7, 0xCC, 0xCE, 0x8A, 0xD4, 0xD6, 0xD8, 0xD0},
};

// A single read transfer of `length` bytes from physical 3:2340h, programmed as a driver does.
PortWrites singleReadTransfer(const ChannelPorts& ports, uint16_t length) {
  const auto c = static_cast<uint8_t>(ports.channel % 4);
  const uint16_t count = length - 1;
  return {{ports.mask, uint8_t(4 + c)},
          {ports.flipFlop, 0},
          {ports.mode, uint8_t(0x48 + c)},
          {ports.address, 0x40},
          {ports.address, 0x23},
          {ports.page, 0x03},
          {ports.count, uint8_t(count & 0xFF)},
          {ports.count, uint8_t(count >> 8)},
          {ports.mask, c}};
}

TEST(DmaController, EveryChannelReadsItsBlockAndReportsTheEndOnceThenMasksItself) {
  for (const ChannelPorts& ports : channelPorts) {
    SCOPED_TRACE(ports.channel);
    Dma machine;
    for (uint32_t i = 0; i < 5; ++i) machine.memory.writePhysical(0x32340 + i, uint8_t(10 + i));
    machine.memory.writePhysical(0x32345, 99);  // one past the block
    machine.write(singleReadTransfer(ports, 5));

    ASSERT_TRUE(machine.dma.readsFromMemory(ports.channel));
    EXPECT_EQ(machine.dma.currentAddress(ports.channel), 0x32340u);
    EXPECT_EQ(machine.dma.lookAhead(ports.channel, 100),
              (std::vector<uint8_t>{10, 11, 12, 13, 14}));
    const uint8_t endBit = uint8_t(1 << (ports.channel % 4));
    EXPECT_EQ(machine.dma.transfer(ports.channel, 4), 4u);
    EXPECT_EQ(machine.bus.read(ports.status) & 0x0F, 0);    // one transfer still to come
    EXPECT_EQ(machine.dma.transfer(ports.channel, 3), 1u);  // stops at the terminal count
    EXPECT_EQ(machine.bus.read(ports.status) & 0x0F, endBit);
    EXPECT_EQ(machine.bus.read(ports.status) & 0x0F, 0);  // every status read clears the bits
    EXPECT_TRUE(machine.dma.masked(ports.channel));
    EXPECT_TRUE(machine.dma.lookAhead(ports.channel, 1).empty());
    // The other controller never saw a thing.
    EXPECT_EQ(machine.bus.read(ports.status == 0x08 ? 0xD0 : 0x08), 0);
  }
}

TEST(DmaController, FlipFlopTakesTheLowByteFirstAndIsClearedByItsPort) {
  struct Case {
    const char* what;
    PortWrites writes;
    uint16_t address;
  };
  const Case cases[] = {
      {"low then high", {{0x0C, 0}, {0x02, 0x34}, {0x02, 0x12}}, 0x1234},
      {"a clear between restarts at the low byte",
       {{0x0C, 0}, {0x02, 0x99}, {0x0C, 0}, {0x02, 0x34}, {0x02, 0x12}},
       0x1234},
      {"without a clear a stray write shifts the bytes",
       {{0x0C, 0}, {0x02, 0x99}, {0x02, 0x34}, {0x02, 0x12}},
       0x3412},
      {"the second controller at odd ports too", {{0xD9, 0}, {0xC5, 0x78}, {0xC4, 0x56}}, 0x5678},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Dma machine;
    machine.write(test.writes);
    const int channel = test.writes.back().first >= 0xC0 ? 5 : 1;
    EXPECT_EQ(machine.dma.currentAddress(channel) & 0xFFFF, test.address);
  }
  // The registers read back through the same flip-flop: the count of a channel is its length - 1.
  Dma machine;
  machine.write(singleReadTransfer(channelPorts[1], 7053));
  machine.bus.write(0x0C, 0);
  const uint8_t low = machine.bus.read(0x03);
  const uint8_t high = machine.bus.read(0x03);
  EXPECT_EQ(low, 0x8C);
  EXPECT_EQ(high, 0x1B);
}

TEST(DmaController, TransfersWrapInsideTheirPage) {
  Dma machine;
  machine.memory.writePhysical(0x5FFFF, 1);
  machine.memory.writePhysical(0x50000, 2);
  machine.memory.writePhysical(0x60000, 3);  // the next page, which the channel never reaches
  machine.write({{0x0A, 5},
                 {0x0C, 0},
                 {0x0B, 0x49},
                 {0x02, 0xFF},
                 {0x02, 0xFF},
                 {0x83, 0x05},
                 {0x03, 1},
                 {0x03, 0},
                 {0x0A, 1}});
  EXPECT_EQ(machine.dma.lookAhead(1, 2), (std::vector<uint8_t>{1, 2}));
  machine.dma.transfer(1, 1);
  EXPECT_EQ(machine.dma.currentAddress(1), 0x50000u);
}

TEST(DmaController, OnlyAnUnmaskedEnabledReadChannelGivesBytes) {
  struct Case {
    const char* what;
    PortWrites after;
    bool reads;
  };
  const Case cases[] = {
      {"as programmed", {}, true},
      {"masked again", {{0x0A, 0x05}}, false},
      {"write transfer (card to memory)", {{0x0B, 0x45}}, false},
      {"verify transfer", {{0x0B, 0x41}}, false},
      {"cascade mode", {{0x0B, 0xC9}}, false},
      {"controller disabled", {{0x08, 0x04}}, false},
      {"master clear masks every channel", {{0x0D, 0}}, false},
      {"all masks set", {{0x0F, 0x0F}}, false},
      {"all masks set, then cleared", {{0x0F, 0x0F}, {0x0E, 0}}, true},
      {"another channel masked", {{0x0A, 0x04}}, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Dma machine;
    machine.write(singleReadTransfer(channelPorts[1], 4));
    machine.write(test.after);
    EXPECT_EQ(machine.dma.readsFromMemory(1), test.reads);
    EXPECT_EQ(machine.dma.lookAhead(1, 4).size(), test.reads ? 4u : 0u);
    EXPECT_EQ(machine.dma.transfer(1, 4), test.reads ? 4u : 0u);
  }
}

TEST(DmaController, AutoInitialisationReloadsAndStaysUnmasked) {
  Dma machine;
  PortWrites writes = singleReadTransfer(channelPorts[1], 3);
  writes[2].second = 0x59;  // the same with auto-init
  machine.write(writes);
  EXPECT_EQ(machine.dma.transfer(1, 3), 3u);
  EXPECT_EQ(machine.bus.read(0x08) & 0x02, 0x02);
  EXPECT_FALSE(machine.dma.masked(1));
  EXPECT_EQ(machine.dma.currentAddress(1), 0x32340u);
  EXPECT_EQ(machine.dma.currentCount(1), 2);
}

TEST(DmaController, AStatusReadLetsTheAttachedDevicesCatchUpFirst) {
  struct Finisher : machine::DmaDevice {
    explicit Finisher(machine::DmaController& controller) : dma(controller) {}
    void catchUp() override {
      ++calls;
      dma.transfer(1, 100);
    }
    machine::DmaController& dma;
    int calls = 0;
  };
  Dma machine;
  Finisher finisher(machine.dma);
  machine.dma.attach(finisher);
  machine.write(singleReadTransfer(channelPorts[1], 10));
  machine.bus.read(0x02);  // other registers do not
  EXPECT_EQ(finisher.calls, 0);
  EXPECT_EQ(machine.bus.read(0x08), 0x02);
  EXPECT_EQ(finisher.calls, 1);
}

TEST(DmaController, PageRegistersHoldWhatIsWritten) {
  Dma machine;
  for (uint16_t port = 0x81; port <= 0x8F; ++port) machine.bus.write(port, uint8_t(port));
  for (uint16_t port = 0x81; port <= 0x8F; ++port) EXPECT_EQ(machine.bus.read(port), port);
}

}  // namespace
