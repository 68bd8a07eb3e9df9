// The environment, I/O ports, real-mode memory and DMA buffers.
#include <algorithm>

#include "machine/machine.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/program_end.h"
#include "platform/services.h"

namespace {

// Gives the program its environment, ports, real-mode memory and DMA buffers by forwarding to the
// attached machine. Arguments arrive as plain ints and are range-checked before being narrowed to
// 8 or 16 bits, so an out-of-range value raises an error instead of wrapping. A DosBuffer holds
// one allocated block from construction to destruction and is filled through its physical address.
void checkRange(int value, int highest) {
  if (value < 0 || value > highest) illegalFunctionCall();
}

}  // namespace

std::string getEnvVar(std::string_view name) {
  noteProgramBusy();
  // An unset variable and one set to nothing both come back as an empty string.
  return theMachine().environment(name).value_or(std::string());
}

int inPort(int port) {
  noteProgramBusy();
  checkRange(port, 0xFFFF);
  machine::Machine& machine = theMachine();
  // The machine is serviced before the read, so the port is read after that work is done.
  machine.service();
  const uint8_t value = machine.bus().read(static_cast<uint16_t>(port));
  machine.notePortRead(static_cast<uint16_t>(port), value);
  return value;
}

void outPort(int port, int value) {
  noteProgramBusy();
  checkRange(port, 0xFFFF);
  checkRange(value, 0xFF);
  theMachine().bus().write(static_cast<uint16_t>(port), static_cast<uint8_t>(value));
}

int peekByte(int segment, int offset) {
  noteProgramBusy();
  checkRange(segment, 0xFFFF);
  checkRange(offset, 0xFFFF);
  return theMachine().memory().read(static_cast<uint16_t>(segment), static_cast<uint16_t>(offset));
}

void pokeByte(int segment, int offset, int value) {
  noteProgramBusy();
  checkRange(segment, 0xFFFF);
  checkRange(offset, 0xFFFF);
  checkRange(value, 0xFF);
  theMachine().memory().write(static_cast<uint16_t>(segment), static_cast<uint16_t>(offset),
                              static_cast<uint8_t>(value));
}

DosBuffer::DosBuffer(int32_t lengthBytes) {
  noteProgramBusy();
  // One buffer can hold at most 65536 bytes, and an empty one is refused.
  if (lengthBytes <= 0 || lengthBytes > 0x10000) illegalFunctionCall();
  const auto block = theMachine().memory().allocate(static_cast<uint32_t>(lengthBytes));
  if (!block) runtimeError("Out of memory");
  segment_ = block->segment;
  offset_ = block->offset;
  physicalAddress_ = block->physicalAddress;
  lengthBytes_ = lengthBytes;
}

DosBuffer::~DosBuffer() {
  // Not counted as the program's doing: a buffer is released after its fill, which already was.
  // The machine may already be gone when the program is unwinding.
  if (machine::Machine* machine = platformState().machine) {
    machine->memory().release(
        {segment_, offset_, physicalAddress_, static_cast<uint32_t>(lengthBytes_)});
  }
}

void DosBuffer::fill(std::string_view bytes) {
  noteProgramBusy();
  machine::Memory& memory = theMachine().memory();
  // Bytes beyond the buffer's length are dropped; a shorter input leaves the rest of the buffer as
  // it was.
  const size_t count = std::min(bytes.size(), static_cast<size_t>(lengthBytes_));
  for (size_t i = 0; i < count; ++i) {
    memory.writePhysical(physicalAddress_ + static_cast<uint32_t>(i),
                         static_cast<uint8_t>(bytes[i]));
  }
}
