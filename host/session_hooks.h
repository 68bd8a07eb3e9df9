// The session layer's interface, which the machine calls in its own time: waits, keys and text.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace host {

// What the machine's clock is to do with a wait, as the layer around the host decides it.
struct WaitPlan {
  // Whether the clock moves at all: a key typed at this very moment ends the wait at once.
  bool advance = true;
  // The moment the wait is for; the clock moves a poll step at least.
  double untilSeconds = 0;
  // The clock stops here even short of a poll step, when it lies ahead.
  double limitSeconds = std::numeric_limits<double>::infinity();
  // Once the clock has come this far, the wait is planned again at the new moment.
  double planAgainFromSeconds = std::numeric_limits<double>::infinity();
};

// What the machine tells the layer around its host and asks of it, in the machine's time: key
// scripts, recordings and captures. Every call does nothing by default, so a run without a
// session passes a plain SessionHooks.
class SessionHooks {
 public:
  virtual ~SessionHooks() = default;

  // A wait begins at `nowSeconds` for `untilSeconds`: how the clock is to move.
  virtual WaitPlan planWait(double nowSeconds, double untilSeconds, Wait why) {
    (void)nowSeconds, (void)why;
    return WaitPlan{.untilSeconds = untilSeconds};
  }

  // The wait has ended at `nowSeconds`.
  virtual void waitEnded(double nowSeconds, Wait why) { (void)nowSeconds, (void)why; }

  // The moment of the first scheduled key event after `nowSeconds`, or infinity.
  virtual double nextScheduledKeySeconds(double nowSeconds) {
    (void)nowSeconds;
    return std::numeric_limits<double>::infinity();
  }

  // Appends the scheduled key events due by `nowSeconds` to `into`.
  virtual void takeScheduledKeys(double nowSeconds, std::vector<KeyEvent>& into) {
    (void)nowSeconds, (void)into;
  }

  // Whether the keys the host takes in play (a replay plays its recording's keys instead).
  virtual bool liveKeysPlay() { return true; }

  // A key the host took in got its moment `atSeconds`, `steps` grid steps after the one before.
  virtual void liveKeyStamped(const KeyEvent& event, double atSeconds, int64_t steps) {
    (void)event, (void)atSeconds, (void)steps;
  }

  // The program printed `cp437Text` at (row, column) in `colour` (for a transcript).
  virtual void textPrinted(int row, int column, int colour, std::string_view cp437Text) {
    (void)row, (void)column, (void)colour, (void)cp437Text;
  }
};

// What a back end may learn of the machine's time through the session layer: the page's tap hold
// keeps a released key down for a while of the machine's time, whatever its lag behind the page.
class MachineTimeWatch {
 public:
  virtual ~MachineTimeWatch() = default;

  // A wait begins at `nowSeconds` of the machine's time.
  virtual void waitBegins(double nowSeconds) = 0;

  // A key the host took in got its moment `atSeconds` of the machine's time.
  virtual void keyStamped(const KeyEvent& event, double atSeconds) = 0;
};

}  // namespace host
