// The keyboard read, the timed wait and the clock, over the machine's BIOS buffer and timer.
#include <cmath>
#include <limits>

#include "machine/machine.h"
#include "platform/platform.h"
#include "platform/platform_state.h"
#include "platform/program_end.h"
#include "platform/services.h"

namespace {

std::string keyText(uint16_t biosWord) {
  const auto character = static_cast<char>(biosWord & 0xFF);
  // Keys without a character (and the extended keys' E0h) give NUL and the scan code.
  if (character == 0 || static_cast<uint8_t>(character) == 0xE0) {
    return std::string{'\0', static_cast<char>(biosWord >> 8)};
  }
  return std::string(1, character);
}

}  // namespace

std::string readKeyNow() {
  PlatformState& state = platformState();
  // The one operation that does not mark the program busy: it is the spin itself, and whether
  // anything else ran since the last empty read decides how long an empty one may wait.
  const bool keyReadsOnly = state.keyReadsOnly;
  machine::Machine& machine = theMachine();
  machine.service();
  auto word = machine.keyboard().take();
  if (!word) {
    machine.waitForKey(keyReadsOnly);
    word = machine.keyboard().take();
  }
  // A key read is the program's input: a spin begins afresh after it.
  state.keyReadsOnly = !word;
  return word ? keyText(*word) : std::string();
}

void sleepSeconds(int seconds) {
  noteProgramBusy();
  if (seconds < 0) illegalFunctionCall();
  machine::Machine& machine = theMachine();
  machine.service();
  // Only a key pressed during the wait ends it, not one already waiting.
  const uint64_t strokesBefore = machine.keyboard().strokeCount();
  const int64_t startTick = machine.ticks();
  const int64_t waitTicks = 18 * int64_t{seconds} + std::lround(seconds / 5.0);
  const double until = seconds == 0 ? std::numeric_limits<double>::infinity()
                                    : machine.biosClock().hostTimeOfTick(startTick + waitTicks);
  while (machine.keyboard().strokeCount() == strokesBefore) {
    if (seconds > 0 && machine.ticks() - startTick >= waitTicks) return;
    machine.idle(until, host::Wait::timed);
  }
}

float timerSeconds() {
  noteProgramBusy();
  machine::Machine& machine = theMachine();
  machine.service();
  const int64_t ticks = machine.ticks();
  machine.noteClockRead(ticks);
  return static_cast<float>(machine.biosClock().secondsSinceMidnight(ticks));
}

void pace(double seconds) {
  noteProgramBusy();
  machine::Machine& machine = theMachine();
  double& lastPaceSeconds = platformState().lastPaceSeconds;
  const double nowSeconds = machine.now();
  // More than a few frames behind (or the first pace): start counting from now.
  double target = lastPaceSeconds + seconds;
  if (target < nowSeconds - 0.05) target = nowSeconds;
  while (machine.now() < target) machine.idle(target, host::Wait::clock);
  lastPaceSeconds = target;
}
