// The host's event wait: it runs its time out when nothing comes, and an event pushed from
// another thread ends it at once (on Windows only through wakeEventWait, which the tests' pushes
// call, as the end-signal thread does).
#include "host/sdl/event_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "dummy_drivers.h"
#include "sdl_events.h"

namespace {

using Clock = std::chrono::steady_clock;

class EventWaitTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { SDL_Quit(); }

  // Waits for an event and says how long the wait took, in seconds.
  double secondsOfWait(SDL_Event& event, int timeoutMs, bool& came) {
    const auto start = Clock::now();
    came = host::sdl::waitForEvent(event, timeoutMs);
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  sdl_test::DummyDrivers drivers_;
};

TEST_F(EventWaitTest, RunsItsTimeOutWhenNothingComes) {
  SDL_Event event{};
  bool came = true;
  const double seconds = secondsOfWait(event, 60, came);
  EXPECT_FALSE(came);
  EXPECT_GE(seconds, 0.055);
  EXPECT_LT(seconds, 0.5);
}

TEST_F(EventWaitTest, TakesAQueuedEventAtOnce) {
  sdl_test::pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  SDL_Event event{};
  bool came = false;
  const double seconds = secondsOfWait(event, 1000, came);
  ASSERT_TRUE(came);
  EXPECT_EQ(event.type, static_cast<Uint32>(SDL_WINDOWEVENT));
  EXPECT_LT(seconds, 0.5);
}

TEST_F(EventWaitTest, AnEventPushedFromAnotherThreadEndsTheWait) {
  // Pushed well after the wait began, so the wait is asleep by then.
  std::thread pusher([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sdl_test::pushQuit();
  });
  SDL_Event event{};
  bool came = false;
  const double seconds = secondsOfWait(event, 3000, came);
  pusher.join();
  ASSERT_TRUE(came);
  EXPECT_EQ(event.type, static_cast<Uint32>(SDL_QUIT));
  EXPECT_LT(seconds, 1.5);
}

}  // namespace
