// The PC's system clock: timer ticks of 65536/1193182 s counted since midnight.
#pragma once

#include <cstdint>

namespace machine {

class Memory;

// Turns host time into the tick count and time of day the PC keeps in its BIOS data area.
class Clock {
 public:
  static constexpr double ticksPerSecond = 1193182.0 / 65536.0;
  static constexpr int64_t ticksPerDay = 1573040;

  // The clock reads `timeOfDaySeconds` at host time 0.
  explicit Clock(double timeOfDaySeconds);

  // Ticks since the machine started counting, never wrapping; host time in seconds.
  int64_t ticksAt(double hostSeconds) const;
  // The host time at which tick `ticks` (as counted by ticksAt) begins.
  double hostTimeOfTick(int64_t ticks) const;
  // Ticks since midnight, 0 to ticksPerDay - 1.
  int64_t tickOfDay(int64_t ticks) const;
  // Seconds since midnight in whole hundredths, as DOS reports the time.
  double secondsSinceMidnight(int64_t ticks) const;
  // Writes the tick count and the midnight flag into the BIOS data area.
  void updateBiosArea(Memory& memory, int64_t ticks) const;

 private:
  int64_t startTick_ = 0;  // tick of day at host time 0
};

}  // namespace machine
