// The PC's I/O port space: devices claim port ranges, and every access can be traced.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace machine {

// A device reached through I/O ports.
class PortDevice {
 public:
  virtual ~PortDevice() = default;
  // The byte the device answers at `port`.
  virtual uint8_t readPort(uint16_t port) = 0;
  // The device takes `value` at `port`.
  virtual void writePort(uint16_t port, uint8_t value) = 0;
};

// Routes port accesses to the device that claimed the port; unclaimed ports read FFh.
class IoBus {
 public:
  // Called for every access: write or read, port, value.
  using Trace = std::function<void(bool isWrite, uint16_t port, uint8_t value)>;

  // Gives ports `first` to `last` to `device`; a port already claimed is a programming error.
  void claim(uint16_t first, uint16_t last, PortDevice& device);
  // Reads a byte from a port.
  uint8_t read(uint16_t port);
  // Writes a byte to a port.
  void write(uint16_t port, uint8_t value);
  // Sets (or clears, with an empty function) the trace of every access.
  void setTrace(Trace trace) { trace_ = std::move(trace); }
  // How many writes the bus has carried, so that a poll can tell whether the program did more.
  uint64_t writeCount() const { return writeCount_; }

 private:
  struct Claim {
    uint16_t first;
    uint16_t last;
    PortDevice* device;
  };
  PortDevice* deviceAt(uint16_t port) const;

  std::vector<Claim> claims_;
  Trace trace_;
  uint64_t writeCount_ = 0;
};

}  // namespace machine
