// The machine's own time: it moves only when the program waits or polls, the same on every host.
#pragma once

#include <cstdint>
#include <deque>

#include "host/host.h"
#include "host/session_hooks.h"

namespace machine {

// How closely a wait on a host that follows real time keeps to its moment in real time.
enum class Pacing {
  exact,  // it ends when real time reaches its moment
  frame,  // it may end up to a frame early, so a run of short waits sleeps once a frame
  quiet,  // nothing shows its end but a key: it may end late, at once when a key comes
};

// The lead over the host's paced time a frame-paced wait may end with: one frame of the 70 Hz
// screen.
inline constexpr double frameLeadSeconds = 1.0 / 70.0;

// How late a quiet wait may end: short of the lag the clock would give up as lost.
inline constexpr double quietLateSeconds = 0.2;

// Keeps the machine's time and its every rule: a wait moves at least a poll step, key events
// the host takes in are stamped on the key grid after the wait that saw them, and on a host
// that follows real time the machine's time follows it, running at most a frame ahead where a
// wait is paced by frames.
class VirtualClock {
 public:
  // A clock at 0 that waits through `host` and takes its keys, and tells `hooks` (the session
  // layer) of each wait and asks it for the keys it schedules.
  VirtualClock(host::Host& host, host::SessionHooks& hooks) : host_(host), hooks_(hooks) {}

  // The machine's time in seconds since it started.
  double now() const { return nowSeconds_; }

  // Lets time pass until `untilSeconds` (at least a poll step on) or the moment of the next key
  // event, as the session's plan for the wait says; `pacing` says how early in real time the
  // wait may end, or how late (the machine's time still comes to the same moment).
  void wait(double untilSeconds, host::Wait why, Pacing pacing = Pacing::exact);

  // Moves the key events whose moment has come into `into` (which is cleared first).
  void takeDue(host::Input& into);

 private:
  // A key event the host took in, at the moment the clock gave it.
  struct StampedKey {
    double atSeconds = 0;
    host::KeyEvent event;
  };

  // Moves the time towards `targetSeconds`, at least a poll step, never past `limitSeconds`
  // when that lies ahead; on a host that follows real time, sleeps until real time gets there
  // (or within a frame of it, or later, as `pacing` allows).
  void advance(double targetSeconds, double limitSeconds, host::Wait why, Pacing pacing);
  // The host's paced time as the machine's: what the machine's time may not run ahead of.
  double hostSecondsAsMachine();
  // Takes the host's input, stamping each key event on the grid after the wait began.
  void takeHostInput();
  // The moment of the first stamped key still to come, or infinity.
  double nextStampedKeySeconds() const;

  // A machine far behind real time (a page in the background, a suspended computer) goes on
  // where it was rather than racing through the time it missed.
  static constexpr double longestLagSeconds = 0.25;

  host::Host& host_;
  host::SessionHooks& hooks_;
  double nowSeconds_ = 0;
  double realOffsetSeconds_ = 0;  // the host's paced time at the machine's time 0
  double waitBeganSeconds_ = 0;   // the machine's time when the current wait began
  double lastKeySeconds_ = 0;     // the moment of the last stamped key event
  std::deque<StampedKey> stamped_;
  bool releaseAllKeys_ = false;  // the host lost the keyboard since the last hand-over
};

}  // namespace machine
