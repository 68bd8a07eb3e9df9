// The window's replay: a recording's key events only, played until it ends.
#include "session/window_replay.h"

#include <cstdio>
#include <limits>

namespace session {

WindowReplay::WindowReplay(const std::string& path)
    : recording_(host::Script::fromFile(path, "recording")) {
  while (const host::ScriptWord* head = recording_->peek()) {
    if (head->kind == host::ScriptWord::Kind::clock) {
      recordedClockSeconds_ = head->seconds;
    } else if (head->kind != host::ScriptWord::Kind::recording) {
      break;
    }
    recording_->next();
  }
  // A first word that will not parse (a newer format among them) is refused before the window.
  if (!recording_->peek()) recording_->next();
}

void WindowReplay::pull() {
  if (!recording_ || !coming_.empty()) return;
  int pulled = 0;
  // Events of one moment come together, as the recording's host took them in one wait (up to
  // mostEventsTakenAtOnce of them).
  while (const host::ScriptWord* head = recording_->peek()) {
    // The window plays on where the recorded session's ended.
    if (head->kind == host::ScriptWord::Kind::end) {
      recording_->next();
      continue;
    }
    if (!host::isRecordedEvent(*head)) {
      throw host::Stop{2, "recording line " + std::to_string(head->line) +
                              ": only a recording's key events play back in the window"};
    }
    if ((pulled > 0 && head->steps != 0) || pulled == host::mostEventsTakenAtOnce) return;
    coming_.push_back(events_.take(*recording_->next(), nextKeyId_, recording_->name()));
    ++pulled;
  }
  if (pulled > 0) return;
  // At the end, or at a word that will not parse, which next() says.
  if (!recording_->next()) {
    std::fputs("kopflos: the recording has ended; the keyboard plays on\n", stderr);
    recording_.reset();
  }
}

double WindowReplay::nextKeySeconds(double nowSeconds) const {
  for (const host::RecordedEvents::Event& coming : coming_) {
    if (coming.atSeconds > nowSeconds) return coming.atSeconds;
  }
  return std::numeric_limits<double>::infinity();
}

void WindowReplay::takeDue(double nowSeconds, std::vector<host::KeyEvent>& into) {
  while (!coming_.empty() && coming_.front().atSeconds <= nowSeconds) {
    into.push_back(coming_.front().event);
    coming_.pop_front();
  }
}

}  // namespace session
