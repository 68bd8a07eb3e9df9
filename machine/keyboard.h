// The PC keyboard and the BIOS buffer of typed keys in low memory, with typematic repeat.
#pragma once

#include <cstdint>
#include <optional>

namespace machine {

class Memory;

// Puts key strokes into the BIOS ring (head 0040:001A, tail 0040:001C, words 0040:001E-003D).
class Keyboard {
 public:
  static constexpr double repeatDelaySeconds = 0.5;
  static constexpr double repeatIntervalSeconds = 1.0 / 10.9;

  explicit Keyboard(Memory& memory) : memory_(memory) {}

  // A key went down at host time `atSeconds`; it types `biosWord` and repeats while held.
  void press(int keyId, uint16_t biosWord, double atSeconds);
  // A key went up; its repeats stop.
  void release(int keyId);
  // Every key went up.
  void releaseAll() { held_.reset(); }
  // Types the repeats due up to host time `nowSeconds`.
  void update(double nowSeconds);
  // The host time of the next repeat, if a key is held.
  std::optional<double> nextRepeatAt() const;

  // Takes the oldest key from the buffer.
  std::optional<uint16_t> take();
  // Whether the buffer holds no key.
  bool empty() const;
  // How many strokes have been typed, including repeats and strokes the full buffer dropped.
  uint64_t strokeCount() const { return strokes_; }

 private:
  struct HeldKey {
    int keyId = 0;
    uint16_t biosWord = 0;
    double nextRepeatSeconds = 0;
  };
  void type(uint16_t biosWord);

  Memory& memory_;
  std::optional<HeldKey> held_;
  uint64_t strokes_ = 0;
};

}  // namespace machine
