// The window's notices: the game's name in the title, and what the player just changed, that the
// game is paused or running fast, or a hint for a new player, in the title after the name and
// over the picture, in the player's language.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "host/notice_texts.h"

namespace host::sdl {

// How long the title shows a change the player made before it goes back.
inline constexpr double titleNoticeSeconds = 2.0;

// Works out the title text and the notice at a moment of real time.
class WindowTitle {
 public:
  // A title that shows `name` while nothing else is to be said, and says the rest in `texts`.
  WindowTitle(std::string name, const NoticeTexts& texts)
      : name_(std::move(name)), texts_(&texts) {}

  // Says that the game is paused for as long as it is.
  void setPaused(bool paused) { paused_ = paused; }

  // Says that the game runs fast for as long as it does; fast forward ends the hint.
  void setFastForward(bool fastForward);

  // Shows `what` (such as "Volume 70 %") from `nowSeconds` for titleNoticeSeconds.
  void notice(std::string what, double nowSeconds);

  // Shows `what` until `untilSeconds` whenever nothing else is to be said.
  void hint(std::string what, double untilSeconds);

  // What is to be said at `nowSeconds`: the last change while it is fresh, else that the game is
  // paused, else that it runs fast, else the hint while it lasts; empty when nothing is.
  std::string noticeText(double nowSeconds) const;

  // The title at `nowSeconds`: the name, and the notice after it.
  std::string text(double nowSeconds) const;

  // The next moment after `nowSeconds` at which a change or the hint ends; none when neither
  // is to end.
  std::optional<double> nextChangeSeconds(double nowSeconds) const;

 private:
  std::string name_;
  const NoticeTexts* texts_;
  bool paused_ = false;
  bool fastForward_ = false;
  std::string notice_;
  double noticeEndSeconds_ = 0;
  std::string hint_;
  double hintEndSeconds_ = 0;
};

}  // namespace host::sdl
