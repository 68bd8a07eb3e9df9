// The window's notice: a change for two seconds, else "paused" while paused, else "fast forward"
// while the game runs fast; the title is the name and that notice.
#include "host/sdl/window_title.h"

namespace host::sdl {

void WindowTitle::notice(std::string what, double nowSeconds) {
  notice_ = std::move(what);
  noticeEndSeconds_ = nowSeconds + titleNoticeSeconds;
}

std::string WindowTitle::noticeText(double nowSeconds) const {
  if (!notice_.empty() && nowSeconds < noticeEndSeconds_) return notice_;
  if (paused_) return "paused";
  if (fastForward_) return "fast forward";
  return {};
}

std::string WindowTitle::text(double nowSeconds) const {
  const std::string notice = noticeText(nowSeconds);
  return notice.empty() ? name_ : name_ + " - " + notice;
}

}  // namespace host::sdl
