// The pace of the machine's time: the pause's rules as a table of transitions, the paced clock
// across pauses and fast forward, and how long each back end sleeps for each kind of wait.
#include "host/pacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using host::PaceEvent;
using host::PaceState;
using host::PauseCause;
using host::Wait;

constexpr double never = std::numeric_limits<double>::infinity();

constexpr PaceState running{};
constexpr PaceState runningPausingOnLoss{.pausesOnFocusLoss = true};
constexpr PaceState fast{.fastForward = true};
constexpr PaceState fastPausingOnLoss{.fastForward = true, .pausesOnFocusLoss = true};
constexpr PaceState byPlayer{.pause = PauseCause::player};
constexpr PaceState byPlayerPausingOnLoss{.pause = PauseCause::player, .pausesOnFocusLoss = true};
constexpr PaceState byLoss{.pause = PauseCause::focusLoss, .pausesOnFocusLoss = true};
constexpr PaceState byLossFast{
    .pause = PauseCause::focusLoss, .fastForward = true, .pausesOnFocusLoss = true};
constexpr PaceState ended{.programEnded = true};
constexpr PaceState endedFast{.fastForward = true, .programEnded = true};
constexpr PaceState endedPausingOnLoss{.programEnded = true, .pausesOnFocusLoss = true};
constexpr PaceState endedByLoss{
    .pause = PauseCause::focusLoss, .programEnded = true, .pausesOnFocusLoss = true};

std::string describe(const PaceState& state) {
  const char* pauses[] = {"running", "paused by the player", "paused by the focus loss"};
  return std::string(pauses[static_cast<int>(state.pause)]) +
         (state.fastForward ? ", fast forward" : "") + (state.programEnded ? ", ended" : "") +
         (state.pausesOnFocusLoss ? ", pausing on focus loss" : "");
}

TEST(Pace, EachEventMovesThePaceAsTheRulesSay) {
  struct Case {
    const char* rule;
    PaceState from;
    PaceEvent event;
    PaceState to;
  };
  const Case cases[] = {
      {"the pause key pauses", running, PaceEvent::pauseKey, byPlayer},
      {"and ends the player's pause", byPlayer, PaceEvent::pauseKey, running},
      {"and a pause the lost focus made", byLoss, PaceEvent::pauseKey, runningPausingOnLoss},
      {"a pause lets go of the fast-forward key", fast, PaceEvent::pauseKey, byPlayer},
      {"the lost focus pauses when the player asks", runningPausingOnLoss, PaceEvent::focusLost,
       byLoss},
      {"and not by default", running, PaceEvent::focusLost, running},
      {"the lost focus ends fast forward", fast, PaceEvent::focusLost, running},
      {"and pauses then", fastPausingOnLoss, PaceEvent::focusLost, byLoss},
      {"the player's pause stays the player's", byPlayerPausingOnLoss, PaceEvent::focusLost,
       byPlayerPausingOnLoss},
      {"the focus back ends the pause the loss made", byLoss, PaceEvent::focusBack,
       runningPausingOnLoss},
      {"and with the fast-forward key held since, fast forward runs", byLossFast,
       PaceEvent::focusBack, fastPausingOnLoss},
      {"the focus back leaves the player's pause", byPlayerPausingOnLoss, PaceEvent::focusBack,
       byPlayerPausingOnLoss},
      {"the focus back does nothing else", running, PaceEvent::focusBack, running},
      {"fast forward goes on", running, PaceEvent::fastForwardOn, fast},
      {"and off", fast, PaceEvent::fastForwardOff, running},
      {"the key held during a pause runs fast after it", byLoss, PaceEvent::fastForwardOn,
       byLossFast},
      {"the program's end stops nothing", fast, PaceEvent::programEnded, endedFast},
      {"after it the pause key does nothing", ended, PaceEvent::pauseKey, ended},
      {"nor the fast-forward key", ended, PaceEvent::fastForwardOn, ended},
      {"its release still ends fast forward", endedFast, PaceEvent::fastForwardOff, ended},
      {"the lost focus still pauses", endedPausingOnLoss, PaceEvent::focusLost, endedByLoss},
      {"and the focus back goes on", endedByLoss, PaceEvent::focusBack, endedPausingOnLoss},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const PaceState to = host::paceAfter(c.from, c.event);
    EXPECT_EQ(to, c.to) << describe(to) << ", not " << describe(c.to);
  }
}

TEST(PacedClock, PausesAndFastForwardAddUpExactly) {
  host::PacedClock clock(100.0, runningPausingOnLoss);
  struct Step {
    double wallSeconds;
    PaceEvent event;
    double pacedSeconds;  // at the step's moment
    double rate;          // after it
  };
  // From 100 s of wall time: 1 s plain, 0.5 s fast (4 s), 2 s paused, 1 s fast again (8 s),
  // paused by the lost focus for 3 s while the key is held, then 0.25 s fast (2 s).
  const Step steps[] = {
      {101.0, PaceEvent::fastForwardOn, 1.0, 8},    {101.5, PaceEvent::pauseKey, 5.0, 0},
      {103.5, PaceEvent::fastForwardOn, 5.0, 0},    {103.5, PaceEvent::pauseKey, 5.0, 8},
      {104.5, PaceEvent::focusLost, 13.0, 0},       {105.0, PaceEvent::fastForwardOn, 13.0, 0},
      {107.5, PaceEvent::focusBack, 13.0, 8},       {107.75, PaceEvent::fastForwardOff, 15.0, 1},
      {107.75, PaceEvent::fastForwardOff, 15.0, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "at " << step.wallSeconds);
    EXPECT_EQ(clock.pacedSeconds(step.wallSeconds), step.pacedSeconds);
    clock.take(step.event, step.wallSeconds);
    EXPECT_EQ(clock.pacedSeconds(step.wallSeconds), step.pacedSeconds) << "no jump";
    EXPECT_EQ(clock.rate(), step.rate);
  }
  EXPECT_EQ(clock.pacedSeconds(110.0), 17.25);
}

TEST(PacedClock, TheWallTimeToAMomentFollowsTheRate) {
  host::PacedClock clock(0.0);
  EXPECT_EQ(clock.wallSecondsUntil(3.0, 1.0), 2.0);
  EXPECT_LE(clock.wallSecondsUntil(0.5, 1.0), 0.0) << "a moment past has come";
  clock.take(PaceEvent::fastForwardOn, 1.0);
  EXPECT_EQ(clock.wallSecondsUntil(3.0, 1.0), 0.25);
  EXPECT_EQ(clock.wallSecondsFor(0.04), 0.005);
  clock.take(PaceEvent::pauseKey, 1.0);
  EXPECT_EQ(clock.wallSecondsUntil(3.0, 1.0), never) << "no moment comes while paused";
  EXPECT_EQ(clock.wallSecondsFor(0.04), never);
}

TEST(WindowSleep, ClockAndPortWaitsAreTimedToTheMomentAndKeyWaitsRoundUp) {
  struct Case {
    Wait why;
    double remainingSeconds;
    double timerSeconds;
    bool exact;
    double exactSeconds;
    int eventWaitMs;
  };
  const Case cases[] = {
      // The last stretch of a clock or port wait is slept to the moment.
      {Wait::clock, 0.0015, 1.0, true, 0.0015, 0},
      {Wait::port, 0.0001, 1.0, true, 0.0001, 0},
      // Before it, the event wait wakes a millisecond early, in whole milliseconds.
      {Wait::clock, 0.0105, 1.0, false, 0, 9},
      {Wait::port, 0.0025, 1.0, false, 0, 1},
      // A wait for a key rounds up, never a zero timeout that would only poll.
      {Wait::input, 0.0105, 1.0, false, 0, 11},
      {Wait::timed, 0.0001, 1.0, false, 0, 1},
      {Wait::input, 0.0015, 1.0, false, 0, 2},
      // The window's own timer and a second at most cut the wait short.
      {Wait::input, 5.0, 0.0304, false, 0, 31},
      {Wait::clock, 5.0, 0.0304, false, 0, 30},
      {Wait::input, never, 5.0, false, 0, 1000},
      {Wait::clock, never, never, false, 0, 1000},
      {Wait::input, 5.0, -0.5, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wait " << static_cast<int>(c.why) << " for "
                                    << c.remainingSeconds << " s, timer " << c.timerSeconds);
    const host::WindowSleep sleep = host::windowSleepFor(c.why, c.remainingSeconds, c.timerSeconds);
    EXPECT_EQ(sleep.exact, c.exact);
    if (c.exact) {
      EXPECT_EQ(sleep.exactSeconds, c.exactSeconds);
    } else {
      EXPECT_EQ(sleep.eventWaitMs, c.eventWaitMs);
    }
  }
}

TEST(WindowSleep, AWaitWithoutAMomentWaitsWholeMillisecondsUpToASecond) {
  const std::pair<double, int> cases[] = {{0.0101, 11}, {0.0, 1},    {-3.0, 1},
                                          {0.5, 500},   {4.0, 1000}, {never, 1000}};
  for (const auto& [seconds, ms] : cases) {
    EXPECT_EQ(host::windowEventWaitMsFor(seconds), ms) << seconds;
  }
}

TEST(PageSleep, AQuietPageSleepsAtLeastAWhileAndAWaitingReleaseAtMostALittle) {
  struct Case {
    const char* what;
    Wait why;
    double remainingSeconds;
    host::PageSleepNeeds needs;
    double sleepSeconds;
  };
  const host::PageSleepNeeds quiet{.quiet = true};
  const host::PageSleepNeeds busy{};
  const host::PageSleepNeeds quietReleasing{.quiet = true, .releaseWaiting = true};
  const Case cases[] = {
      {"a quiet key wait sleeps 33 ms at least", Wait::input, 0.001, quiet, 0.033},
      {"and longer when its moment is later", Wait::input, 0.2, quiet, 0.2},
      {"a quiet clock wait until the next frame", Wait::clock, 0.001, quiet, 0.017},
      {"a timed wait to its moment", Wait::timed, 0.001, quiet, 0.001},
      {"a port wait to its moment", Wait::port, 0.001, quiet, 0.001},
      {"a held key or the card keeps to the moment", Wait::input, 0.001, busy, 0.001},
      {"a second at most", Wait::input, 30.0, quiet, 1.0},
      {"a waiting release 10 ms at most", Wait::input, 30.0, quietReleasing, 0.01},
      {"which cuts even the shortest sleep", Wait::input, 0.001, quietReleasing, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(host::pageSleepSecondsFor(c.why, c.remainingSeconds, c.needs), c.sleepSeconds);
  }
}

}  // namespace
