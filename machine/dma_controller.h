// The AT's two 8237 DMA controllers (channels 0-3 and 4-7) with their page registers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/io_bus.h"

namespace machine {

class Memory;

// A device that moves bytes over a DMA channel as time passes, brought up to date on demand.
class DmaDevice {
 public:
  virtual ~DmaDevice() = default;
  // Carries out the transfers that are due by now, so that the controller's status is current.
  virtual void catchUp() = 0;
};

// Both controllers and the page registers, claimed at 00h-0Fh, 81h-8Fh and C0h-DFh. The second
// controller moves bytes at the byte address and count it is given, as the first does (an AT's
// counts words there), and channel 4 is a channel like the others, not the cascade.
class DmaController : public PortDevice {
 public:
  static constexpr uint16_t firstControllerPorts = 0x00;
  static constexpr uint16_t firstControllerLastPort = 0x0F;
  static constexpr uint16_t pagePorts = 0x81;
  static constexpr uint16_t pageLastPort = 0x8F;
  static constexpr uint16_t secondControllerPorts = 0xC0;
  static constexpr uint16_t secondControllerLastPort = 0xDF;
  static constexpr int channelCount = 8;

  // Transfers read and write `memory`.
  explicit DmaController(Memory& memory) : memory_(memory) {}

  // The controller, channel or page register byte at `port`.
  uint8_t readPort(uint16_t port) override;
  // Programs a controller, a channel or a page register.
  void writePort(uint16_t port, uint8_t value) override;

  // Lets `device` catch up before every status read; it must outlive the controller's use.
  void attach(DmaDevice& device) { devices_.push_back(&device); }

  // Whether `channel` is unmasked and programmed for transfers from memory to a device.
  bool readsFromMemory(int channel) const;
  // The bytes the next transfers (at most `count`, never past the terminal count) would read from
  // memory on `channel`, without carrying them out; none when it does not read from memory.
  std::vector<uint8_t> lookAhead(int channel, uint32_t count) const;
  // Carries out up to `count` transfer cycles on `channel`, as a device takes its bytes; stops at
  // the terminal count. Returns how many took place.
  uint32_t transfer(int channel, uint32_t count);

  // The 24-bit physical address the next transfer of `channel` uses.
  uint32_t currentAddress(int channel) const;
  // Transfers left on `channel` minus 1, as the count register holds it.
  uint16_t currentCount(int channel) const;
  // Whether `channel` is masked.
  bool masked(int channel) const;

 private:
  // One channel's registers: the base values reload the current ones at auto-init.
  struct Channel {
    uint16_t baseAddress = 0;
    uint16_t address = 0;
    uint16_t baseCount = 0;
    uint16_t count = 0;
    uint8_t mode = 0;
  };
  // One 8237: four channels and the registers they share.
  struct Chip {
    std::array<Channel, 4> channels{};
    uint8_t maskBits = 0x0F;  // every channel masked after a reset
    uint8_t status = 0;       // terminal-count bits 0-3
    uint8_t command = 0;
    bool highByteNext = false;  // the flip-flop: the next address or count byte is the high one
  };

  // The chip and the register number (0-15) a port reaches.
  Chip& chipOf(uint16_t port, int& reg);
  // Carries out a write to register `reg` of `chip`.
  void writeRegister(Chip& chip, int reg, uint8_t value);
  // The byte register `reg` of `chip` answers; a status read clears the terminal-count bits.
  uint8_t readRegister(Chip& chip, int reg);
  // Writes or reads one byte of a 16-bit register through the flip-flop.
  static void writeHalf(Chip& chip, uint16_t& value, uint8_t byte);
  static uint8_t readHalf(Chip& chip, uint16_t value);
  // The registers of channel 0-7.
  const Channel& channelAt(int channel) const { return chips_[channel / 4].channels[channel % 4]; }
  // The page register (address bits 16-23) of channel 0-7.
  uint8_t page(int channel) const;

  Memory& memory_;
  std::array<Chip, 2> chips_{};
  std::array<uint8_t, 15> pages_{};  // ports 81h-8Fh
  std::vector<DmaDevice*> devices_;
};

}  // namespace machine
