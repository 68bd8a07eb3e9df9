// Port routing and tracing.
#include "machine/io_bus.h"

#include <stdexcept>

namespace machine {

void IoBus::claim(uint16_t first, uint16_t last, PortDevice& device) {
  for (const Claim& held : claims_) {
    // Both ends are inclusive, so ranges sharing one port collide: 8Fh-90h against a held 81h-8Fh
    // gives 8Fh <= 8Fh and 81h <= 90h.
    if (first <= held.last && held.first <= last) {
      throw std::logic_error("I/O ports claimed twice");
    }
  }
  claims_.push_back({first, last, &device});
}

PortDevice* IoBus::deviceAt(uint16_t port) const {
  // Claims never overlap, so at most one matches and their order does not matter.
  for (const Claim& held : claims_) {
    if (port >= held.first && port <= held.last) return held.device;
  }
  return nullptr;
}

uint8_t IoBus::read(uint16_t port) {
  PortDevice* device = deviceAt(port);
  const uint8_t value = device ? device->readPort(port) : 0xFF;
  if (trace_) trace_(false, port, value);
  return value;
}

void IoBus::write(uint16_t port, uint8_t value) {
  // A write to an unclaimed port is counted and traced too, then dropped.
  ++writeCount_;
  if (trace_) trace_(true, port, value);
  if (PortDevice* device = deviceAt(port)) device->writePort(port, value);
}

}  // namespace machine
