// The primary 8259 interrupt controller at ports 20h and 21h.
#pragma once

#include <cstdint>

#include "machine/io_bus.h"

namespace machine {

// Takes the initialisation words, the interrupt mask and the end-of-interrupt commands. No
// processor takes interrupts here, so no request is ever in service; the registers read back.
class Pic : public PortDevice {
 public:
  static constexpr uint16_t commandPort = 0x20;
  static constexpr uint16_t dataPort = 0x21;

  // The request or in-service register (20h, as the last OCW3 chose) or the mask (21h).
  uint8_t readPort(uint16_t port) override;
  // An initialisation word, OCW2 (end of interrupt) or OCW3 at 20h; the mask or ICW2-4 at 21h.
  void writePort(uint16_t port, uint8_t value) override;

  // The interrupt mask register.
  uint8_t mask() const { return mask_; }
  // How many end-of-interrupt commands were written.
  int endOfInterruptCount() const { return endOfInterrupts_; }

 private:
  uint8_t mask_ = 0;
  uint8_t inService_ = 0;
  bool readInService_ = false;      // OCW3's choice of the register 20h reads
  int initialisationWordsDue_ = 0;  // ICW2, ICW3, ICW4 still to come at 21h
  int endOfInterrupts_ = 0;
};

}  // namespace machine
