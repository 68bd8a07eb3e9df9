// The timer tick count and the time of day derived from it.
#include "machine/clock.h"

#include <cmath>

#include "machine/memory.h"

namespace machine {

Clock::Clock(double timeOfDaySeconds) {
  const double wrapped = std::fmod(std::fmod(timeOfDaySeconds, 86400.0) + 86400.0, 86400.0);
  startTick_ = static_cast<int64_t>(std::floor(wrapped * ticksPerSecond)) % ticksPerDay;
}

int64_t Clock::ticksAt(double hostSeconds) const {
  return startTick_ + static_cast<int64_t>(std::floor(hostSeconds * ticksPerSecond));
}

double Clock::hostTimeOfTick(int64_t ticks) const {
  double seconds = static_cast<double>(ticks - startTick_) / ticksPerSecond;
  // The division may land a hair before the tick; a host that waits exactly until this time
  // must find the tick begun, or a wait for the next tick would never end.
  while (ticksAt(seconds) < ticks) seconds = std::nextafter(seconds, HUGE_VAL);
  return seconds;
}

int64_t Clock::tickOfDay(int64_t ticks) const {
  return ticks % ticksPerDay;
}

double Clock::secondsSinceMidnight(int64_t ticks) const {
  const auto hundredths = static_cast<int64_t>(
      std::floor(static_cast<double>(tickOfDay(ticks)) * 100.0 / ticksPerSecond));
  return static_cast<double>(hundredths) / 100.0;
}

void Clock::updateBiosArea(Memory& memory, int64_t ticks) const {
  const auto ofDay = static_cast<uint32_t>(tickOfDay(ticks));
  memory.writeWord(Memory::biosDataSegment, 0x6C, static_cast<uint16_t>(ofDay));
  memory.writeWord(Memory::biosDataSegment, 0x6E, static_cast<uint16_t>(ofDay >> 16));
  memory.write(Memory::biosDataSegment, 0x70, ticks >= ticksPerDay ? 1 : 0);
}

}  // namespace machine
