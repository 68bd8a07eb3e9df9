// A recording played back in place of a real keyboard, by the window's rules.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "session/recording.h"
#include "session/script.h"

namespace session {

// Plays a recording's key events at their moments while the keyboard's keys are ignored; at
// the recording's end the keyboard plays on.
class WindowReplay {
 public:
  // Opens the recording at `path` and reads its header; a file that cannot be read, or whose
  // first word will not parse, throws Stop{2, ...}.
  explicit WindowReplay(const std::string& path);

  // The time of day the recording's machine started at, if it says.
  std::optional<double> recordedClockSeconds() const { return recordedClockSeconds_; }
  // Whether the recording still plays, so the keyboard's keys are not the program's.
  bool playing() const { return recording_.has_value(); }
  // Takes the recording's next key events once the last ones are handed over; a word that is
  // not a key event throws Stop{2, ...}.
  void pull();
  // The moment of the next key event after `nowSeconds`, or infinity.
  double nextKeySeconds(double nowSeconds) const;
  // Hands over the key events whose moment has come.
  void takeDue(double nowSeconds, std::vector<host::KeyEvent>& into);

 private:
  std::optional<host::Script> recording_;
  std::deque<host::RecordedEvents::Event> coming_;  // key events whose moment has not come
  host::RecordedEvents events_;
  int nextKeyId_ = 1;
  std::optional<double> recordedClockSeconds_;
};

}  // namespace session
