// The window's title: the game's name, what the player just changed, or that the game is paused.
#pragma once

#include <string>
#include <utility>

namespace host::sdl {

// How long the title shows a change the player made before it goes back.
inline constexpr double titleNoticeSeconds = 2.0;

// Works out the title text at a moment of real time.
class WindowTitle {
 public:
  // A title that shows `name` while nothing else is to be said.
  explicit WindowTitle(std::string name) : name_(std::move(name)) {}

  // Says "paused" for as long as the game is paused.
  void setPaused(bool paused) { paused_ = paused; }

  // Shows `what` (such as "volume 70 %") from `nowSeconds` for titleNoticeSeconds.
  void notice(std::string what, double nowSeconds);

  // The title at `nowSeconds`.
  std::string text(double nowSeconds) const;

 private:
  std::string name_;
  bool paused_ = false;
  std::string notice_;
  double noticeEndSeconds_ = 0;
};

}  // namespace host::sdl
