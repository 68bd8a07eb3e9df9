// When the mouse pointer shows over the window: never in fullscreen, and in a window only for a
// while after it moved.
#pragma once

#include <optional>

namespace host::sdl {

// How long the pointer stays after its last move, in a window.
inline constexpr double pointerShowsForSeconds = 2.0;

// Works out whether the pointer shows at a moment of real time.
class PointerPolicy {
 public:
  // The pointer moved at `nowSeconds`.
  void moved(double nowSeconds) { movedAtSeconds_ = nowSeconds; }

  // Whether the pointer shows at `nowSeconds`, in fullscreen or in a window.
  bool shows(double nowSeconds, bool fullscreen) const {
    return !fullscreen && nowSeconds < movedAtSeconds_ + pointerShowsForSeconds;
  }

  // When it is next to be hidden, or none while it is hidden already.
  std::optional<double> hidesAtSeconds(double nowSeconds, bool fullscreen) const {
    if (!shows(nowSeconds, fullscreen)) return std::nullopt;
    return movedAtSeconds_ + pointerShowsForSeconds;
  }

 private:
  double movedAtSeconds_ = 0;  // a new window shows it for the first two seconds
};

}  // namespace host::sdl
