// Real-mode memory, the DMA buffer allocator and the I/O bus.
#include <gtest/gtest.h>

#include "machine/io_bus.h"
#include "machine/memory.h"

namespace {

TEST(Memory, SegmentOffsetAddressesWrapAtOneMebibyte) {
  machine::Memory memory;
  memory.write(0xFFFF, 0x0010, 0xAB);  // FFFF0 + 10 = 100000h, which wraps to 0
  EXPECT_EQ(memory.readPhysical(0), 0xAB);
  memory.write(0x1234, 0x0005, 0x42);
  EXPECT_EQ(memory.read(0x1000, 0x2345), 0x42);  // the same physical byte 12345h
  EXPECT_EQ(memory.readPhysical(0x12345 + machine::Memory::sizeBytes), 0x42);
}

TEST(Memory, BiosAreaHoldsAnEmptyKeyboardRing) {
  machine::Memory memory;
  EXPECT_EQ(memory.readWord(0x40, 0x1A), 0x1E);
  EXPECT_EQ(memory.readWord(0x40, 0x1C), 0x1E);
}

TEST(Memory, BuffersNeverCrossA64KiBBoundary) {
  machine::Memory memory;
  std::vector<machine::MemoryBlock> blocks;
  // Blocks of the sound driver's size fill a page unevenly, so the allocator must skip ahead.
  for (int i = 0; i < 40; ++i) {
    const auto block = memory.allocate(7053);
    ASSERT_TRUE(block) << i;
    EXPECT_EQ(block->physicalAddress / 0x10000,
              (block->physicalAddress + block->lengthBytes - 1) / 0x10000);
    EXPECT_EQ(uint32_t{block->segment} * 16 + block->offset, block->physicalAddress);
    EXPECT_LT(block->physicalAddress + block->lengthBytes, 0xA0000u);
    for (const auto& other : blocks) {
      const bool apart = block->physicalAddress >= other.physicalAddress + other.lengthBytes ||
                         other.physicalAddress >= block->physicalAddress + block->lengthBytes;
      EXPECT_TRUE(apart);
    }
    blocks.push_back(*block);
  }
}

TEST(Memory, ReleasedRoomIsUsedAgainAndBadSizesAreRefused) {
  machine::Memory memory;
  const auto first = memory.allocate(0x10000);
  ASSERT_TRUE(first);
  memory.release(*first);
  const auto again = memory.allocate(0x10000);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->physicalAddress, first->physicalAddress);
  EXPECT_FALSE(memory.allocate(0));
  EXPECT_FALSE(memory.allocate(0x10001));
  // Conventional memory holds nine whole pages above the first.
  int pages = 0;
  while (memory.allocate(0x10000)) ++pages;
  EXPECT_EQ(pages, 8);
}

struct Latch : machine::PortDevice {
  uint8_t value = 0;
  uint8_t readPort(uint16_t port) override { return static_cast<uint8_t>(value + port); }
  void writePort(uint16_t, uint8_t written) override { value = written; }
};

TEST(IoBus, RoutesClaimedPortsTracesAccessesAndFloatsTheRest) {
  machine::IoBus bus;
  Latch latch;
  bus.claim(0x10, 0x11, latch);
  std::vector<std::tuple<bool, uint16_t, uint8_t>> trace;
  bus.setTrace([&](bool isWrite, uint16_t port, uint8_t value) {
    trace.emplace_back(isWrite, port, value);
  });
  bus.write(0x10, 5);
  EXPECT_EQ(bus.read(0x11), 5 + 0x11);
  EXPECT_EQ(bus.read(0x12), 0xFF);
  bus.write(0x12, 7);  // ignored
  EXPECT_EQ(latch.value, 5);
  const std::vector<std::tuple<bool, uint16_t, uint8_t>> expected = {
      {true, 0x10, 5}, {false, 0x11, 0x16}, {false, 0x12, 0xFF}, {true, 0x12, 7}};
  EXPECT_EQ(trace, expected);
  EXPECT_THROW(bus.claim(0x11, 0x20, latch), std::logic_error);
}

}  // namespace
