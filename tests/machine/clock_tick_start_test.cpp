// A host that waits exactly until the time a tick begins finds that tick begun.
#include <gtest/gtest.h>

#include "machine/clock.h"

namespace {

TEST(Clock, TheHostTimeOfATickLiesInsideThatTick) {
  for (double timeOfDay : {0.0, 12 * 3600.0, 86399.9}) {
    const machine::Clock clock(timeOfDay);
    const int64_t first = clock.ticksAt(0);
    for (int64_t tick = first + 1; tick < first + 20000; ++tick) {
      ASSERT_EQ(clock.ticksAt(clock.hostTimeOfTick(tick)), tick) << timeOfDay << " " << tick;
    }
  }
}

}  // namespace
