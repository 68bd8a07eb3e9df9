// Timing both ways of drawing the window and keeping the cheaper.
#include "host/sdl/present_path_trial.h"

#include <algorithm>

namespace host::sdl {
namespace {

// Times frames on one path, then on the other, and settles on the lower median. Each record call
// is charged to the current path, so a frame must be drawn as current() says before its time is
// recorded. Filling the first path's quota switches paths, filling the second's decides, and later
// times are ignored.
PresentPath otherThan(PresentPath path) {
  return path == PresentPath::surface ? PresentPath::renderer : PresentPath::surface;
}

}  // namespace

PresentPathTrial::PresentPathTrial(PresentPath first, int warmUpFrames, int timedFrames)
    : first_(first),
      current_(first),
      warmUpFrames_(std::max(warmUpFrames, 0)),
      timedFrames_(std::max(timedFrames, 1)) {}

void PresentPathTrial::record(double seconds) {
  if (decided_) return;
  // The count is compared before it grows: with 3 warm-up frames, calls one to three are dropped
  // and the fourth is timed.
  if (framesOnCurrent_++ < warmUpFrames_) return;
  std::vector<double>& times =
      current_ == PresentPath::surface ? surfaceSeconds_ : rendererSeconds_;
  times.push_back(seconds);
  if (static_cast<int>(times.size()) < timedFrames_) return;
  if (current_ == first_) {
    current_ = otherThan(first_);
    framesOnCurrent_ = 0;
    return;
  }
  // A tie keeps the surface: it loads nothing and holds no second copy of the picture.
  const double surface = medianSeconds(PresentPath::surface);
  const double renderer = medianSeconds(PresentPath::renderer);
  current_ = renderer < surface ? PresentPath::renderer : PresentPath::surface;
  decided_ = true;
}

void PresentPathTrial::keep(PresentPath path) {
  current_ = path;
  decided_ = true;
}

const std::vector<double>& PresentPathTrial::timesOf(PresentPath path) const {
  return path == PresentPath::surface ? surfaceSeconds_ : rendererSeconds_;
}

double PresentPathTrial::medianSeconds(PresentPath path) const {
  // Sorts a copy, leaving the recorded times in order.
  std::vector<double> sorted = timesOf(path);
  if (sorted.empty()) return 0;
  std::sort(sorted.begin(), sorted.end());
  const size_t middle = sorted.size() / 2;
  // With 12 times this averages sorted[5] and sorted[6]; a single slow frame barely shifts it.
  return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

}  // namespace host::sdl
