// Keys, time, random numbers, environment, ports, memory and the end of the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The next key from the keyboard buffer without waiting: empty, one character, or NUL and the
// scan code for keys without a character. (An empty read lets a moment pass, longer when the
// program has done nothing else for a while; see Machine::waitForKey.)
std::string readKeyNow();
// Waits `seconds` (18 * n + round(n / 5) ticks) or until a key is pressed; 0 waits for a key.
void sleepSeconds(int seconds);
// Seconds since midnight in hundredths.
float timerSeconds();
// The next number of the random generator, 0 <= x < 1.
float randomUnit();
// Puts `seed` into the random generator's state.
void reseedRandom(double seed);
// The value of environment variable `name`, empty when it is not set.
std::string getEnvVar(std::string_view name);
// One byte from an I/O port.
int inPort(int port);
// One byte to an I/O port.
void outPort(int port, int value);
// A byte of real-mode memory.
int peekByte(int segment, int offset);
// Stores a byte in real-mode memory.
void pokeByte(int segment, int offset, int value);
// Ends the program: every file closed, exit status 0.
[[noreturn]] void endProgram();
// Prints `message` with a line end at the text cursor (and on standard error), then ends the
// program with exit status 0, as the sound driver does when the card cannot be used.
[[noreturn]] void endProgramWithMessage(std::string_view message);

// A buffer in conventional memory that the DMA controller can read, released when destroyed.
class DosBuffer {
 public:
  // Allocates `lengthBytes` (1 to 65536) that do not cross a 64 KiB boundary.
  explicit DosBuffer(int32_t lengthBytes);
  ~DosBuffer();
  DosBuffer(const DosBuffer&) = delete;
  DosBuffer& operator=(const DosBuffer&) = delete;

  uint16_t segment() const { return segment_; }
  uint16_t offset() const { return offset_; }
  int32_t lengthBytes() const { return lengthBytes_; }
  // Copies `bytes` into the buffer from its start.
  void fill(std::string_view bytes);

 private:
  uint16_t segment_ = 0;
  uint16_t offset_ = 0;
  uint32_t physicalAddress_ = 0;
  int32_t lengthBytes_ = 0;
};

// Lets `seconds` pass since the previous pace, so that an effect without waits of its own runs
// at the same speed on every machine; a pace that falls far behind starts afresh.
void pace(double seconds);
