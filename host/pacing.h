// The pace of the machine's time in a back end that follows real time: the pause and its causes,
// fast forward, and how early or late each kind of wait may end. Pure: the wall clock is given.
#pragma once

#include "host/host.h"

namespace host {

// What stands the emulated PC still, if anything.
enum class PauseCause {
  none,       // it runs
  player,     // the player's pause key
  focusLoss,  // the window lost the keyboard, and the player asked for a pause then
};

// Something that bears on the pace.
enum class PaceEvent {
  pauseKey,        // the player pressed the pause key
  focusLost,       // the window lost the keyboard
  focusBack,       // the window has the keyboard again
  programEnded,    // the program ended and its last screen is held: nothing pauses any more
  fastForwardOn,   // the fast-forward key went down (or the page's button turned it on)
  fastForwardOff,  // the fast-forward key came up (or the page's button turned it off)
};

// Where the pace stands: paused or not and why, fast forward, and what the rules depend on.
struct PaceState {
  PauseCause pause = PauseCause::none;  // what holds the machine still
  bool fastForward = false;             // fast forward is asked for (it runs unless paused)
  bool programEnded = false;            // the program's last screen is held
  bool pausesOnFocusLoss = false;       // the player's setting: losing the focus pauses
  bool operator==(const PaceState&) const = default;
  // Whether the machine stands still.
  bool paused() const { return pause != PauseCause::none; }
};

// The pace after `event` in `state`.
PaceState paceAfter(PaceState state, PaceEvent event);

// The machine's seconds a real one brings while fast forward runs.
inline constexpr double fastForwardRate = 8.0;

// The time a back end gives the machine: wall time standing while paused and eight times as fast
// in fast forward, counted on from each change of rate so that pauses and fast forward add up
// exactly and the time never jumps.
class PacedClock {
 public:
  // Starts the paced time at 0 at `wallSeconds`, in `state`.
  explicit PacedClock(double wallSeconds = 0, PaceState state = {});

  // The pace as it stands.
  const PaceState& state() const { return state_; }

  // Takes `event` at `wallSeconds`; returns the pace before it.
  PaceState take(PaceEvent event, double wallSeconds);

  // The paced seconds at `wallSeconds` (not before the last event's).
  double pacedSeconds(double wallSeconds) const;

  // How many paced seconds pass in one of wall time now: 0 while paused.
  double rate() const;

  // The wall seconds until the paced time reaches `untilSeconds` from `wallSeconds`: infinity
  // while paused, none (0 or less) when it has come.
  double wallSecondsUntil(double untilSeconds, double wallSeconds) const;

  // The wall seconds `pacedSeconds` of paced time take at the rate now: infinity while paused.
  double wallSecondsFor(double pacedSeconds) const;

 private:
  PaceState state_;
  double pacedAtRebaseSeconds_ = 0;  // the paced time when the rate last changed
  double rebasedAtWallSeconds_ = 0;  // and the wall time then
};

// How the window sleeps a while of a wait: slept to the moment, or an event wait of whole
// milliseconds.
struct WindowSleep {
  bool exact = false;       // slept to the moment by the thread, not by the event wait
  double exactSeconds = 0;  // how long, when exact
  int eventWaitMs = 1;      // the event wait's timeout otherwise, at least 1
};

// How the window sleeps for a wait `why` whose moment is `remainingSeconds` of wall time away
// (positive), when its own next timer is `timerSeconds` away. The card's blocks are timed to
// the moment; a wait for a key may wake a millisecond late.
WindowSleep windowSleepFor(Wait why, double remainingSeconds, double timerSeconds);

// A window's event wait of `seconds` as whole milliseconds, rounded up, at least 1 and at most
// a second: a wait with no moment of its own (the last screen held) does not poll.
int windowEventWaitMsFor(double seconds);

// What the page's sleep is to heed besides the wait's moment.
struct PageSleepNeeds {
  bool quiet = false;           // no key is held and the card plays nothing
  bool releaseWaiting = false;  // a key's release waits for the program to take the key
};

// How many paced seconds the page sleeps for a wait `why` whose moment is `remainingSeconds`
// (positive) of paced time away. Each wake of the page costs the browser more than the
// program's work between two key reads, so a quiet wait for a key sleeps at least a while (the
// machine's clock then catches up with the reads that follow), and a quiet wait on the clock
// until the next frame may be shown; while a key repeats or the card plays, the device's next
// moment is kept to exactly.
double pageSleepSecondsFor(Wait why, double remainingSeconds, PageSleepNeeds needs);

// A run on the page that never needs to sleep still gives the page control this often, in
// paced seconds.
inline constexpr double pageYieldIntervalSeconds = 0.05;

}  // namespace host
