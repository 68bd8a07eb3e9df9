// The pace of the machine's time: the pause's rules, the paced clock and the back ends' sleeps.
#include "host/pacing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace host {
namespace {

constexpr double never = std::numeric_limits<double>::infinity();

// The window's event wait counts whole milliseconds: a clock or port wait's last stretch below
// this is slept to the moment, so a sound's end is seen when it comes and the next block follows
// without a gap.
constexpr double exactSleepBelowSeconds = 0.002;
// Where the rest is slept exactly, the event wait before it wakes this much early rather than late.
constexpr double earlyWakeSeconds = 0.001;
// The window wakes at least this often, whatever the wait.
constexpr double longestWindowWaitSeconds = 1.0;

// The shortest sleep of a quiet wait for a key: at most about 30 wakes a second where the
// program polls the keyboard among other work (the machine's clock sleeps longer still where it
// only polls, and a key ends that sleep at once). Not longer here: a loop with several reads a
// round (the chooser's three, each with a test of its own) then meets a player's steady presses
// at different reads, where polls a fifth of a second apart that no key ends let each press
// meet the same one.
constexpr double shortestKeySleepSeconds = 0.033;
// The shortest sleep of a quiet wait on the clock: the machine shows at most 60 frames a second,
// and the page's timers count whole milliseconds, so 16 would wake before the next frame.
constexpr double shortestClockSleepSeconds = 0.017;
// The longest sleep on the page.
constexpr double longestPageSleepSeconds = 1.0;
// The longest sleep while a release waits: the machine then keeps close to real time, so the
// release meets the moment the program answered rather than a repeat after it.
constexpr double takenSleepSeconds = 0.01;

// How many paced seconds pass in one of wall time in `state`.
double rateIn(const PaceState& state) {
  if (state.paused()) return 0;
  return state.fastForward ? fastForwardRate : 1;
}

}  // namespace

PaceState paceAfter(PaceState state, PaceEvent event) {
  switch (event) {
    case PaceEvent::pauseKey:
      // Once the program has ended there is nothing left to pause. The key ends any pause.
      if (state.programEnded) return state;
      if (state.paused()) {
        state.pause = PauseCause::none;
        return state;
      }
      state.pause = PauseCause::player;
      // Held keys go up as the pause begins, the fast-forward key too.
      state.fastForward = false;
      return state;
    case PaceEvent::focusLost:
      // The fast-forward key's release will not come.
      state.fastForward = false;
      if (state.pausesOnFocusLoss && !state.paused()) state.pause = PauseCause::focusLoss;
      return state;
    case PaceEvent::focusBack:
      // Only a pause the lost focus made ends with the focus back; the player's stays.
      if (state.pause == PauseCause::focusLoss) state.pause = PauseCause::none;
      return state;
    case PaceEvent::programEnded:
      state.programEnded = true;
      return state;
    case PaceEvent::fastForwardOn:
      if (!state.programEnded) state.fastForward = true;
      return state;
    case PaceEvent::fastForwardOff:
      state.fastForward = false;
      return state;
  }
  return state;
}

PacedClock::PacedClock(double wallSeconds, PaceState state)
    : state_(state), rebasedAtWallSeconds_(wallSeconds) {}

PaceState PacedClock::take(PaceEvent event, double wallSeconds) {
  const PaceState before = state_;
  const double pacedNow = pacedSeconds(wallSeconds);
  state_ = paceAfter(state_, event);
  // Counted on from each change of rate, so fast forward and pauses add up exactly.
  if (rateIn(state_) != rateIn(before)) {
    pacedAtRebaseSeconds_ = pacedNow;
    rebasedAtWallSeconds_ = std::max(wallSeconds, rebasedAtWallSeconds_);
  }
  return before;
}

double PacedClock::pacedSeconds(double wallSeconds) const {
  return pacedAtRebaseSeconds_ + std::max(0.0, wallSeconds - rebasedAtWallSeconds_) * rate();
}

double PacedClock::rate() const {
  return rateIn(state_);
}

double PacedClock::wallSecondsUntil(double untilSeconds, double wallSeconds) const {
  return wallSecondsFor(untilSeconds - pacedSeconds(wallSeconds));
}

double PacedClock::wallSecondsFor(double pacedSeconds) const {
  // While paused the machine's time stands, so no moment comes; fast forward comes to it sooner.
  if (state_.paused()) return never;
  return pacedSeconds / rate();
}

WindowSleep windowSleepFor(Wait why, double remainingSeconds, double timerSeconds) {
  const bool exact = why == Wait::clock || why == Wait::port;
  if (exact && remainingSeconds < exactSleepBelowSeconds) {
    return WindowSleep{.exact = true, .exactSeconds = remainingSeconds};
  }
  // Wake a little early rather than late where the rest is slept exactly; round up where it is
  // not, as a zero timeout would only poll.
  const double timeoutSeconds =
      std::min({exact ? remainingSeconds - earlyWakeSeconds : remainingSeconds,
                longestWindowWaitSeconds, timerSeconds});
  const double timeoutMs = exact ? timeoutSeconds * 1000.0 : std::ceil(timeoutSeconds * 1000.0);
  return WindowSleep{.eventWaitMs = std::max(1, static_cast<int>(timeoutMs))};
}

int windowEventWaitMsFor(double seconds) {
  return static_cast<int>(
      std::clamp(std::ceil(seconds * 1000.0), 1.0, longestWindowWaitSeconds * 1000.0));
}

double pageSleepSecondsFor(Wait why, double remainingSeconds, PageSleepNeeds needs) {
  double shortestSleepSeconds = 0;
  if (needs.quiet && why == Wait::input) shortestSleepSeconds = shortestKeySleepSeconds;
  if (needs.quiet && why == Wait::clock) shortestSleepSeconds = shortestClockSleepSeconds;
  const double sleepSeconds = std::max(remainingSeconds, shortestSleepSeconds);
  return std::min(sleepSeconds, needs.releaseWaiting ? takenSleepSeconds : longestPageSleepSeconds);
}

}  // namespace host
