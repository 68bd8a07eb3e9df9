// The window's notice: a change for two seconds, else that the game is paused, else that it runs
// fast, else the hint while it lasts; the title is the name and that notice.
#include "host/sdl/window_title.h"

namespace host::sdl {

void WindowTitle::setFastForward(bool fastForward) {
  fastForward_ = fastForward;
  // The player who found the key needs no hint to it.
  if (fastForward) hint_.clear();
}

void WindowTitle::notice(std::string what, double nowSeconds) {
  notice_ = std::move(what);
  noticeEndSeconds_ = nowSeconds + titleNoticeSeconds;
}

void WindowTitle::hint(std::string what, double untilSeconds) {
  hint_ = std::move(what);
  hintEndSeconds_ = untilSeconds;
}

std::string WindowTitle::noticeText(double nowSeconds) const {
  if (!notice_.empty() && nowSeconds < noticeEndSeconds_) return notice_;
  if (paused_) return std::string(texts_->paused);
  if (fastForward_) return std::string(texts_->fastForward);
  if (!hint_.empty() && nowSeconds < hintEndSeconds_) return hint_;
  return {};
}

std::optional<double> WindowTitle::nextChangeSeconds(double nowSeconds) const {
  std::optional<double> next;
  if (!notice_.empty() && nowSeconds < noticeEndSeconds_) next = noticeEndSeconds_;
  if (!hint_.empty() && nowSeconds < hintEndSeconds_ && (!next || hintEndSeconds_ < *next)) {
    next = hintEndSeconds_;
  }
  return next;
}

std::string WindowTitle::text(double nowSeconds) const {
  const std::string notice = noticeText(nowSeconds);
  return notice.empty() ? name_ : name_ + " - " + notice;
}

}  // namespace host::sdl
