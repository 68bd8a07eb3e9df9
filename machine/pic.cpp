// The 8259's command decoding: initialisation sequence, OCW2 end of interrupt, OCW3, the mask.
#include "machine/pic.h"

namespace machine {
namespace {

constexpr uint8_t icw1Bit = 0x10;
constexpr uint8_t icw1WantsIcw4 = 0x01;
constexpr uint8_t icw1Single = 0x02;  // no ICW3: no second controller cascaded
constexpr uint8_t ocw3Bit = 0x08;
constexpr uint8_t ocw3ReadRegister = 0x02;
constexpr uint8_t ocw3ReadInService = 0x01;
constexpr uint8_t ocw2EndOfInterrupt = 0x20;
constexpr uint8_t ocw2Specific = 0x40;

}  // namespace

uint8_t Pic::readPort(uint16_t port) {
  if (port == dataPort) return mask_;
  // Nothing ever raises a request line, so the request register reads 0.
  return readInService_ ? inService_ : 0;
}

void Pic::writePort(uint16_t port, uint8_t value) {
  if (port == dataPort) {
    if (initialisationWordsDue_ > 0) {
      --initialisationWordsDue_;  // ICW2 (vector base), ICW3 (cascading), ICW4 (mode)
      return;
    }
    mask_ = value;
    return;
  }
  if (value & icw1Bit) {
    // ICW1 starts the initialisation: the mask is cleared and the words that follow are counted.
    mask_ = 0;
    inService_ = 0;
    readInService_ = false;
    initialisationWordsDue_ =
        1 + ((value & icw1Single) ? 0 : 1) + ((value & icw1WantsIcw4) ? 1 : 0);
    return;
  }
  if (value & ocw3Bit) {
    if (value & ocw3ReadRegister) readInService_ = (value & ocw3ReadInService) != 0;
    return;
  }
  if (value & ocw2EndOfInterrupt) {
    ++endOfInterrupts_;
    if (value & ocw2Specific) {
      inService_ = static_cast<uint8_t>(inService_ & ~(1 << (value & 0x07)));
    } else {
      // The non-specific form ends the highest-priority interrupt in service (lowest line).
      inService_ = static_cast<uint8_t>(inService_ & (inService_ - 1));
    }
  }
}

}  // namespace machine
