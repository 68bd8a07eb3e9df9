// The window title's text: a notice for two seconds, else "paused" while paused, else the name.
#include "host/sdl/window_title.h"

namespace host::sdl {

void WindowTitle::notice(std::string what, double nowSeconds) {
  notice_ = std::move(what);
  noticeEndSeconds_ = nowSeconds + titleNoticeSeconds;
}

std::string WindowTitle::text(double nowSeconds) const {
  if (!notice_.empty() && nowSeconds < noticeEndSeconds_) return name_ + " - " + notice_;
  if (paused_) return name_ + " - paused";
  return name_;
}

}  // namespace host::sdl
