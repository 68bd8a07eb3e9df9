// The window's notices: the game's name in the title, and what the player just changed, that the
// game is paused or running fast, in the title after the name and over the picture.
#pragma once

#include <string>
#include <utility>

namespace host::sdl {

// How long the title shows a change the player made before it goes back.
inline constexpr double titleNoticeSeconds = 2.0;

// Works out the title text and the notice at a moment of real time.
class WindowTitle {
 public:
  // A title that shows `name` while nothing else is to be said.
  explicit WindowTitle(std::string name) : name_(std::move(name)) {}

  // Says "paused" for as long as the game is paused.
  void setPaused(bool paused) { paused_ = paused; }

  // Says "fast forward" for as long as the game runs fast.
  void setFastForward(bool fastForward) { fastForward_ = fastForward; }

  // Shows `what` (such as "volume 70 %") from `nowSeconds` for titleNoticeSeconds.
  void notice(std::string what, double nowSeconds);

  // What is to be said at `nowSeconds`: the last change while it is fresh, else that the game is
  // paused, else that it runs fast; empty when nothing is.
  std::string noticeText(double nowSeconds) const;

  // The title at `nowSeconds`: the name, and the notice after it.
  std::string text(double nowSeconds) const;

 private:
  std::string name_;
  bool paused_ = false;
  bool fastForward_ = false;
  std::string notice_;
  double noticeEndSeconds_ = 0;
};

}  // namespace host::sdl
