// The DSP's reset handshake and command writes, polled through the card's ports.
#include "sound/dsp.h"

#include "platform/services.h"
#include "sound/blaster_settings.h"

namespace {

constexpr int resetPortOffset = 6;
constexpr int readDataPortOffset = 10;
constexpr int writePortOffset = 12;
constexpr int readStatusPortOffset = 14;
constexpr int statusBit = 0x80;
constexpr int readyByte = 170;
constexpr float resetHoldSeconds = 0.1f;
constexpr float resetTimeoutSeconds = 1.0f;
// The DSP takes a byte within microseconds; one that stays busy this long is not there. (The
// wait was unbounded, which froze the game for good on a card that hung.)
constexpr float writeTimeoutSeconds = 2.0f;
constexpr float secondsPerDay = 86400.0f;

}  // namespace

float clockSecondsSince(float startSeconds) {
  const float elapsed = timerSeconds() - startSeconds;
  return elapsed < 0 ? elapsed + secondsPerDay : elapsed;
}

void waitSeconds(float seconds) {
  const float start = timerSeconds();
  for (;;) {
    if (timerSeconds() - start >= seconds) return;
    // The clock began again at midnight: the wait is over too.
    if (timerSeconds() < start) return;
  }
}

bool resetDsp() {
  outPort(sbBasePort + resetPortOffset, 1);
  waitSeconds(resetHoldSeconds);
  outPort(sbBasePort + resetPortOffset, 0);
  const float start = timerSeconds();
  bool timedOut = false;
  int status = 0;
  do {
    // Counted across midnight, so that a reset begun just before it still times out. (A plain
    // difference went negative after midnight and never reached the limit.)
    if (clockSecondsSince(start) > resetTimeoutSeconds) timedOut = true;
    status = inPort(sbBasePort + readStatusPortOffset);
  } while ((status & statusBit) == 0 && !timedOut);
  // A time-out counts even when the same pass saw the DSP answer.
  if (timedOut) return false;
  return inPort(sbBasePort + readDataPortOffset) == readyByte;
}

void writeDsp(int16_t value) {
  const int port = sbBasePort + writePortOffset;
  if (inPort(port) & statusBit) {
    const float start = timerSeconds();
    while (inPort(port) & statusBit) {
      if (clockSecondsSince(start) > writeTimeoutSeconds) {
        endProgramWithMessage("SoundBlaster Card Did Not Answer!");
      }
    }
  }
  outPort(port, value & 0xFF);
}
