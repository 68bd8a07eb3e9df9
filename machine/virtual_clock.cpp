// The machine's clock: every rule of how its time moves at waits, polls and key events.
#include "machine/virtual_clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace machine {
namespace {

constexpr double never = std::numeric_limits<double>::infinity();

}  // namespace

void VirtualClock::wait(double untilSeconds, host::Wait why, Pacing pacing) {
  waitBeganSeconds_ = nowSeconds_;
  for (;;) {
    const host::WaitPlan plan = hooks_.planWait(nowSeconds_, untilSeconds, why);
    if (!plan.advance) break;
    advance(plan.untilSeconds, plan.limitSeconds, why, pacing);
    if (nowSeconds_ < plan.planAgainFromSeconds) break;
  }
  hooks_.waitEnded(nowSeconds_, why);
}

void VirtualClock::advance(double targetSeconds, double limitSeconds, host::Wait why,
                           Pacing pacing) {
  // A poll that waits for a moment already past still lets a little time go by, so a loop of
  // polls always gets somewhere; a key event coming sooner ends the wait at its moment.
  double deadlineSeconds = std::isfinite(targetSeconds)
                               ? std::max(targetSeconds, nowSeconds_ + host::pollStepSeconds)
                               : never;
  limitSeconds = std::min(
      {limitSeconds, hooks_.nextScheduledKeySeconds(nowSeconds_), nextStampedKeySeconds()});
  if (limitSeconds > nowSeconds_) deadlineSeconds = std::min(deadlineSeconds, limitSeconds);
  // Beyond this a poll step would no longer move the time, and a loop of polls would get nowhere.
  if (std::isfinite(deadlineSeconds) && deadlineSeconds >= host::longestMachineSeconds) {
    throw host::Stop{2, "the machine's time would pass 2^32 s, more than its clock counts"};
  }
  if (!host_.followsRealTime()) {
    // Nothing from outside can end an endless wait here: it is one poll step.
    if (!std::isfinite(deadlineSeconds)) deadlineSeconds = nowSeconds_ + host::pollStepSeconds;
    host_.sleepUntil(deadlineSeconds, why);
    nowSeconds_ = std::max(nowSeconds_, deadlineSeconds);
    return;
  }
  const double leadSeconds = pacing == Pacing::frame ? frameLeadSeconds : 0.0;
  for (;;) {
    takeHostInput();
    deadlineSeconds = std::min(deadlineSeconds, nextStampedKeySeconds());
    double realSeconds = hostSecondsAsMachine();
    // The lag is the machine's own moment behind real time; a lead it may keep does not count.
    if (realSeconds - deadlineSeconds > longestLagSeconds) {
      realOffsetSeconds_ += realSeconds - deadlineSeconds;
      realSeconds = deadlineSeconds;
    }
    if (!(deadlineSeconds > realSeconds + leadSeconds)) {
      nowSeconds_ = std::max(nowSeconds_, deadlineSeconds);
      return;
    }
    // A sleep goes to the moment itself, so that the waits of the next frame need none; a quiet
    // wait sleeps on unless a key's moment ends it, and the waits after it catch up at once.
    const bool late = pacing == Pacing::quiet && !std::isfinite(nextStampedKeySeconds()) &&
                      !std::isfinite(hooks_.nextScheduledKeySeconds(nowSeconds_));
    host_.sleepUntil(deadlineSeconds + (late ? quietLateSeconds : 0.0) + realOffsetSeconds_, why);
  }
}

double VirtualClock::hostSecondsAsMachine() {
  return host_.pacedSeconds() - realOffsetSeconds_;
}

void VirtualClock::takeHostInput() {
  host::Input input;
  host_.takeInput(input);
  releaseAllKeys_ = releaseAllKeys_ || input.releaseAllKeys;
  if (input.keys.empty() || !hooks_.liveKeysPlay()) return;
  const double fromSeconds = std::max(hostSecondsAsMachine(), waitBeganSeconds_);
  for (const host::KeyEvent& event : input.keys) {
    // The event's moment lies on the grid after the one before, after the moment the wait that
    // saw it began and no earlier than it came; a replay comes to the same moment.
    auto steps = static_cast<int64_t>(
        std::max(0.0, std::ceil((fromSeconds - lastKeySeconds_) / host::keyGridSeconds)));
    double atSeconds = host::keyGridMoment(lastKeySeconds_, steps);
    while (atSeconds <= waitBeganSeconds_) {
      atSeconds = host::keyGridMoment(lastKeySeconds_, ++steps);
    }
    lastKeySeconds_ = atSeconds;
    stamped_.push_back(StampedKey{atSeconds, event});
    hooks_.liveKeyStamped(event, atSeconds, steps);
  }
}

double VirtualClock::nextStampedKeySeconds() const {
  // Keys whose moment has come wait to be taken; they end no further wait.
  for (const StampedKey& key : stamped_) {
    if (key.atSeconds > nowSeconds_) return key.atSeconds;
  }
  return never;
}

void VirtualClock::takeDue(host::Input& into) {
  into = host::Input{};
  into.releaseAllKeys = releaseAllKeys_;
  releaseAllKeys_ = false;
  hooks_.takeScheduledKeys(nowSeconds_, into.keys);
  while (!stamped_.empty() && stamped_.front().atSeconds <= nowSeconds_) {
    into.keys.push_back(stamped_.front().event);
    stamped_.pop_front();
  }
}

}  // namespace machine
