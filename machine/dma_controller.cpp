// The two 8237 DMA controllers: registers, flip-flop, masks, status and the transfer cycles.
#include "machine/dma_controller.h"

#include <algorithm>

#include "machine/memory.h"

namespace machine {
namespace {

// Register numbers of one 8237, as the low port bits (first chip) or port bits 1-4 (second) give.
constexpr int statusOrCommand = 8;
constexpr int request = 9;
constexpr int singleMask = 10;
constexpr int mode = 11;
constexpr int clearFlipFlop = 12;
constexpr int masterClear = 13;
constexpr int clearMasks = 14;
constexpr int allMasks = 15;

constexpr uint8_t modeTransferBits = 0x0C;
constexpr uint8_t modeReadTransfer = 0x08;  // memory to device
constexpr uint8_t modeAutoInit = 0x10;
constexpr uint8_t modeDecrement = 0x20;
constexpr uint8_t modeCascade = 0xC0;
constexpr uint8_t commandDisable = 0x04;

// The page register (as an offset from 81h) of each channel, in the AT's irregular order.
constexpr std::array<int, 8> pageIndexOfChannel = {0x87 - 0x81, 0x83 - 0x81, 0x81 - 0x81,
                                                   0x82 - 0x81, 0x8F - 0x81, 0x8B - 0x81,
                                                   0x89 - 0x81, 0x8A - 0x81};

uint16_t stepped(uint16_t address, uint8_t modeByte) {
  // 8-bit transfers stay inside their 64 KiB page: only the low 16 bits count.
  return static_cast<uint16_t>((modeByte & modeDecrement) ? address - 1 : address + 1);
}

}  // namespace

DmaController::Chip& DmaController::chipOf(uint16_t port, int& reg) {
  if (port >= secondControllerPorts) {
    // The second chip sits on the word lines: A1-A4 select its register, A0 is not decoded.
    reg = (port - secondControllerPorts) >> 1;
    return chips_[1];
  }
  reg = port & 0x0F;
  return chips_[0];
}

uint8_t DmaController::readPort(uint16_t port) {
  if (port >= pagePorts && port <= pageLastPort) return pages_[port - pagePorts];
  int reg = 0;
  Chip& chip = chipOf(port, reg);
  if (reg == statusOrCommand) {
    for (DmaDevice* device : devices_) device->catchUp();
  }
  return readRegister(chip, reg);
}

void DmaController::writePort(uint16_t port, uint8_t value) {
  if (port >= pagePorts && port <= pageLastPort) {
    pages_[port - pagePorts] = value;
    return;
  }
  int reg = 0;
  Chip& chip = chipOf(port, reg);
  writeRegister(chip, reg, value);
}

void DmaController::writeHalf(Chip& chip, uint16_t& value, uint8_t byte) {
  value = chip.highByteNext ? static_cast<uint16_t>((value & 0x00FF) | (byte << 8))
                            : static_cast<uint16_t>((value & 0xFF00) | byte);
  chip.highByteNext = !chip.highByteNext;
}

uint8_t DmaController::readHalf(Chip& chip, uint16_t value) {
  const auto byte = static_cast<uint8_t>(chip.highByteNext ? value >> 8 : value & 0xFF);
  chip.highByteNext = !chip.highByteNext;
  return byte;
}

void DmaController::writeRegister(Chip& chip, int reg, uint8_t value) {
  if (reg < statusOrCommand) {
    // Writing a channel's address or count sets its base and current register alike.
    Channel& channel = chip.channels[reg / 2];
    if (reg % 2 == 0) {
      writeHalf(chip, channel.baseAddress, value);
      channel.address = channel.baseAddress;
    } else {
      writeHalf(chip, channel.baseCount, value);
      channel.count = channel.baseCount;
    }
    return;
  }
  const int selected = value & 0x03;
  switch (reg) {
    case statusOrCommand:
      chip.command = value;
      break;
    case request:
      break;  // software requests start memory-to-memory work, which no device here needs
    case singleMask:
      if (value & 0x04) {
        chip.maskBits = static_cast<uint8_t>(chip.maskBits | (1 << selected));
      } else {
        chip.maskBits = static_cast<uint8_t>(chip.maskBits & ~(1 << selected));
      }
      break;
    case mode:
      chip.channels[selected].mode = value;
      break;
    case clearFlipFlop:
      chip.highByteNext = false;
      break;
    case masterClear:
      chip.maskBits = 0x0F;
      chip.status = 0;
      chip.command = 0;
      chip.highByteNext = false;
      break;
    case clearMasks:
      chip.maskBits = 0;
      break;
    case allMasks:
      chip.maskBits = value & 0x0F;
      break;
    default:
      break;
  }
}

uint8_t DmaController::readRegister(Chip& chip, int reg) {
  if (reg < statusOrCommand) {
    const Channel& channel = chip.channels[reg / 2];
    return readHalf(chip, reg % 2 == 0 ? channel.address : channel.count);
  }
  if (reg == statusOrCommand) {
    // Reading the status clears the terminal-count bits it reports.
    const uint8_t status = chip.status;
    chip.status = 0;
    return status;
  }
  if (reg == masterClear) return 0;  // the temporary register, used only memory to memory
  if (reg == allMasks) return static_cast<uint8_t>(0xF0 | chip.maskBits);
  return 0xFF;
}

uint8_t DmaController::page(int channel) const {
  return pages_[pageIndexOfChannel[channel]];
}

bool DmaController::masked(int channel) const {
  return (chips_[channel / 4].maskBits >> (channel % 4)) & 1;
}

bool DmaController::readsFromMemory(int channel) const {
  if (channel < 0 || channel >= channelCount) return false;
  const Chip& chip = chips_[channel / 4];
  const Channel& state = channelAt(channel);
  return !masked(channel) && (chip.command & commandDisable) == 0 &&
         (state.mode & modeTransferBits) == modeReadTransfer &&
         (state.mode & modeCascade) != modeCascade;
}

uint32_t DmaController::currentAddress(int channel) const {
  return (uint32_t{page(channel)} << 16) | channelAt(channel).address;
}

uint16_t DmaController::currentCount(int channel) const {
  return channelAt(channel).count;
}

std::vector<uint8_t> DmaController::lookAhead(int channel, uint32_t count) const {
  std::vector<uint8_t> bytes;
  if (!readsFromMemory(channel)) return bytes;
  const Channel& state = channelAt(channel);
  const uint32_t available = uint32_t{state.count} + 1;
  bytes.resize(std::min(count, available));
  const uint32_t pageBase = uint32_t{page(channel)} << 16;
  uint16_t address = state.address;
  for (uint8_t& byte : bytes) {
    byte = memory_.readPhysical(pageBase | address);
    address = stepped(address, state.mode);
  }
  return bytes;
}

uint32_t DmaController::transfer(int channel, uint32_t count) {
  uint32_t done = 0;
  while (done < count && readsFromMemory(channel)) {
    Chip& chip = chips_[channel / 4];
    Channel& state = chip.channels[channel % 4];
    state.address = stepped(state.address, state.mode);
    ++done;
    if (state.count-- != 0) continue;
    // Terminal count: reported in the status; without auto-init the channel masks itself.
    chip.status = static_cast<uint8_t>(chip.status | (1 << (channel % 4)));
    if (state.mode & modeAutoInit) {
      state.address = state.baseAddress;
      state.count = state.baseCount;
    } else {
      chip.maskBits = static_cast<uint8_t>(chip.maskBits | (1 << (channel % 4)));
      break;
    }
  }
  return done;
}

}  // namespace machine
