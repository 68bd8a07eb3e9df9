// The PC's 1 MiB of real-mode memory, with the BIOS data area and buffers the DMA controller can
// reach.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace machine {

// A buffer in conventional memory, as a real-mode address and as a physical one.
struct MemoryBlock {
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint32_t physicalAddress = 0;
  uint32_t lengthBytes = 0;
};

// Real-mode memory: addresses are segment * 16 + offset and wrap at 1 MiB.
class Memory {
 public:
  static constexpr uint32_t sizeBytes = 1u << 20;
  static constexpr uint16_t biosDataSegment = 0x40;

  Memory();

  // The byte at segment:offset.
  uint8_t read(uint16_t segment, uint16_t offset) const;
  // Stores a byte at segment:offset.
  void write(uint16_t segment, uint16_t offset, uint8_t value);
  // The byte at a physical address (wrapped at 1 MiB).
  uint8_t readPhysical(uint32_t address) const;
  // Stores a byte at a physical address (wrapped at 1 MiB).
  void writePhysical(uint32_t address, uint8_t value);
  // The little-endian word at segment:offset.
  uint16_t readWord(uint16_t segment, uint16_t offset) const;
  // Stores a little-endian word at segment:offset.
  void writeWord(uint16_t segment, uint16_t offset, uint16_t value);

  // Finds room for `lengthBytes` (1 to 65536) in conventional memory that does not cross a
  // 64 KiB physical boundary; none when memory is full.
  std::optional<MemoryBlock> allocate(uint32_t lengthBytes);
  // Gives a block back.
  void release(const MemoryBlock& block);

 private:
  std::vector<uint8_t> bytes_ = std::vector<uint8_t>(sizeBytes);
  std::vector<MemoryBlock> allocated_;  // sorted by address
};

}  // namespace machine
