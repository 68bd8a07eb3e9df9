// Real-mode memory and its allocator for DMA buffers.
#include "machine/memory.h"

#include <algorithm>

namespace machine {
namespace {

// Conventional memory free for programs: above the low area the BIOS and DOS use, below the
// video and ROM areas.
constexpr uint32_t firstFree = 0x10000;
constexpr uint32_t endFree = 0xA0000;
constexpr uint32_t pageBytes = 0x10000;

uint32_t physical(uint16_t segment, uint16_t offset) {
  return (uint32_t{segment} * 16 + offset) % Memory::sizeBytes;
}

}  // namespace

Memory::Memory() {
  // The BIOS keyboard buffer: head and tail at its start, its bounds at 0040:0080 and 0040:0082.
  writeWord(biosDataSegment, 0x1A, 0x1E);
  writeWord(biosDataSegment, 0x1C, 0x1E);
  writeWord(biosDataSegment, 0x80, 0x1E);
  writeWord(biosDataSegment, 0x82, 0x3E);
  // 640 KiB of conventional memory.
  writeWord(biosDataSegment, 0x13, 640);
}

uint8_t Memory::read(uint16_t segment, uint16_t offset) const {
  return bytes_[physical(segment, offset)];
}

void Memory::write(uint16_t segment, uint16_t offset, uint8_t value) {
  bytes_[physical(segment, offset)] = value;
}

uint8_t Memory::readPhysical(uint32_t address) const {
  return bytes_[address % sizeBytes];
}

void Memory::writePhysical(uint32_t address, uint8_t value) {
  bytes_[address % sizeBytes] = value;
}

uint16_t Memory::readWord(uint16_t segment, uint16_t offset) const {
  return static_cast<uint16_t>(read(segment, offset) |
                               read(segment, static_cast<uint16_t>(offset + 1)) << 8);
}

void Memory::writeWord(uint16_t segment, uint16_t offset, uint16_t value) {
  write(segment, offset, static_cast<uint8_t>(value));
  write(segment, static_cast<uint16_t>(offset + 1), static_cast<uint8_t>(value >> 8));
}

std::optional<MemoryBlock> Memory::allocate(uint32_t lengthBytes) {
  if (lengthBytes == 0 || lengthBytes > pageBytes) return std::nullopt;
  // First fit on paragraph boundaries, moving to the next 64 KiB page where a block would cross.
  uint32_t candidate = firstFree;
  for (size_t i = 0; i <= allocated_.size();) {
    const uint32_t pageEnd = (candidate / pageBytes + 1) * pageBytes;
    if (candidate + lengthBytes > pageEnd) candidate = pageEnd;
    const uint32_t limit = i < allocated_.size() ? allocated_[i].physicalAddress : endFree;
    if (candidate + lengthBytes <= limit) {
      MemoryBlock block{static_cast<uint16_t>(candidate / 16), 0, candidate, lengthBytes};
      allocated_.insert(allocated_.begin() + static_cast<std::ptrdiff_t>(i), block);
      std::fill_n(bytes_.begin() + candidate, lengthBytes, uint8_t{0});
      return block;
    }
    if (i == allocated_.size()) break;
    const uint32_t end = allocated_[i].physicalAddress + allocated_[i].lengthBytes;
    candidate = std::max(candidate, (end + 15) / 16 * 16);
    ++i;
  }
  return std::nullopt;
}

void Memory::release(const MemoryBlock& block) {
  std::erase_if(allocated_, [&](const MemoryBlock& held) {
    return held.physicalAddress == block.physicalAddress;
  });
}

}  // namespace machine
