// Choosing between drawing into the window's surface and an accelerated renderer by timing the
// first changed frames of each in the running window.
#pragma once

#include <vector>

namespace host::sdl {

// The two ways the window can be drawn.
enum class PresentPath {
  surface,   // the texels written straight into the window system's image, changed rows put
  renderer,  // a texture drawn by SDL's accelerated renderer
};

// Times a number of changed frames on one path, then as many on the other, and keeps the
// cheaper; the first frames of each path pay for its setup and are left out.
class PresentPathTrial {
 public:
  // Tries `first` then the other, timing `timedFrames` frames of each after `warmUpFrames`.
  explicit PresentPathTrial(PresentPath first = PresentPath::surface, int warmUpFrames = 3,
                            int timedFrames = 12);

  // The path the next changed frame is to be drawn with.
  PresentPath current() const { return current_; }

  // Whether the trial is over and current() is the path kept.
  bool decided() const { return decided_; }

  // Records how long one changed frame took to write and present on current().
  void record(double seconds);

  // Ends the trial on `path`, for when the other cannot be had.
  void keep(PresentPath path);

  // The median of the timed frames of `path`, 0 while it has none.
  double medianSeconds(PresentPath path) const;

 private:
  // The timed frames of `path`.
  const std::vector<double>& timesOf(PresentPath path) const;

  PresentPath first_;
  PresentPath current_;
  int warmUpFrames_;
  int timedFrames_;
  int framesOnCurrent_ = 0;
  bool decided_ = false;
  std::vector<double> surfaceSeconds_;
  std::vector<double> rendererSeconds_;
};

}  // namespace host::sdl
