// The BIOS keyboard ring and the keyboard's typematic repeat.
#include "machine/keyboard.h"

#include <cmath>
#include <limits>

#include "machine/memory.h"

namespace machine {
namespace {

constexpr uint16_t bios = Memory::biosDataSegment;
constexpr uint16_t headAt = 0x1A;
constexpr uint16_t tailAt = 0x1C;
constexpr uint16_t ringStart = 0x1E;
constexpr uint16_t ringEnd = 0x3E;

uint16_t advance(uint16_t pointer) {
  pointer = static_cast<uint16_t>(pointer + 2);
  return pointer >= ringEnd ? ringStart : pointer;
}

}  // namespace

void Keyboard::press(int keyId, uint16_t biosWord, double atSeconds) {
  type(biosWord);
  // As on the PC, only the key pressed last repeats.
  held_ = HeldKey{keyId, biosWord, atSeconds + repeatDelaySeconds};
}

void Keyboard::release(int keyId) {
  if (held_ && held_->keyId == keyId) held_.reset();
}

void Keyboard::update(double nowSeconds) {
  while (held_ && held_->nextRepeatSeconds <= nowSeconds) {
    type(held_->biosWord);
    // Each turn moves the moment on; where the interval is lost in its rounding, past now.
    const double after = held_->nextRepeatSeconds + repeatIntervalSeconds;
    held_->nextRepeatSeconds =
        after > held_->nextRepeatSeconds
            ? after
            : std::nextafter(nowSeconds, std::numeric_limits<double>::infinity());
  }
}

std::optional<double> Keyboard::nextRepeatAt() const {
  if (!held_) return std::nullopt;
  return held_->nextRepeatSeconds;
}

void Keyboard::type(uint16_t biosWord) {
  ++strokes_;
  // The head and tail may have been set by the program; keep them inside the ring.
  const uint16_t head = memory_.readWord(bios, headAt);
  const uint16_t tail = memory_.readWord(bios, tailAt);
  if (tail < ringStart || tail >= ringEnd || (tail & 1) != 0) return;
  const uint16_t next = advance(tail);
  if (next == head) return;  // full: the PC beeps and drops the key
  memory_.writeWord(bios, tail, biosWord);
  memory_.writeWord(bios, tailAt, next);
}

std::optional<uint16_t> Keyboard::take() {
  const uint16_t head = memory_.readWord(bios, headAt);
  const uint16_t tail = memory_.readWord(bios, tailAt);
  if (head == tail) return std::nullopt;
  if (head < ringStart || head >= ringEnd || (head & 1) != 0) {
    // A head the program left outside the ring: start the ring again, as nothing valid waits.
    memory_.writeWord(bios, headAt, tail);
    return std::nullopt;
  }
  const uint16_t word = memory_.readWord(bios, head);
  memory_.writeWord(bios, headAt, advance(head));
  return word;
}

bool Keyboard::empty() const {
  return memory_.readWord(bios, headAt) == memory_.readWord(bios, tailAt);
}

}  // namespace machine
