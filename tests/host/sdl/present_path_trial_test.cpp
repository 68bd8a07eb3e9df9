// Choosing between the window surface and the accelerated renderer from their first frames' times.
#include "host/sdl/present_path_trial.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::sdl::PresentPath;
using host::sdl::PresentPathTrial;

TEST(PresentPathTrial, KeepsThePathWhoseTimedFramesTookLessAtTheMedian) {
  constexpr PresentPath surface = PresentPath::surface;
  constexpr PresentPath renderer = PresentPath::renderer;
  const struct Case {
    const char* what;
    std::vector<double> surfaceMs;   // one warm-up frame, then three timed
    std::vector<double> rendererMs;  // the same
    PresentPath kept;
  } cases[] = {
      {"a graphics card", {9, 3, 3, 3}, {40, 1, 1, 1}, renderer},
      {"a CPU rasteriser", {9, 3, 3, 3}, {40, 20, 23, 21}, surface},
      // The warm-up frame, paying for setup, is left out; so are single slow frames.
      {"a slow first frame", {9, 3, 3, 3}, {900, 2, 2, 2}, renderer},
      {"one stall", {9, 3, 3, 3}, {9, 2, 50, 2}, renderer},
      {"one stall on the surface", {9, 3, 60, 3}, {9, 4, 4, 4}, surface},
      {"a tie", {9, 3, 3, 3}, {9, 3, 3, 3}, surface},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PresentPathTrial trial(surface, 1, 3);
    for (const double ms : c.surfaceMs) {
      ASSERT_FALSE(trial.decided());
      ASSERT_EQ(trial.current(), surface);
      trial.record(ms / 1000);
    }
    for (const double ms : c.rendererMs) {
      ASSERT_FALSE(trial.decided());
      ASSERT_EQ(trial.current(), renderer);
      trial.record(ms / 1000);
    }
    EXPECT_TRUE(trial.decided());
    EXPECT_EQ(trial.current(), c.kept);
    // Later frames change nothing.
    trial.record(c.kept == surface ? 1.0 : 0.0);
    EXPECT_EQ(trial.current(), c.kept);
  }
}

}  // namespace
