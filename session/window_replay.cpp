// The window's replay: a recording's key events only, played until it ends.
#include "session/window_replay.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>

#include "session/descriptor_wait.h"

namespace session {

WindowReplay::WindowReplay(const std::string& path) : name_("recording '" + path + "'") {
  if (!makeWakePipe(wakePipe_)) {
    throw host::Stop{2, "cannot read " + name_ + ": " + std::strerror(errno)};
  }
  try {
    recording_ = Script::fromFile(path, "recording", wakePipe_[0]);
    while (const ScriptWord* head = recording_->peek()) {
      if (head->kind == ScriptWord::Kind::clock) {
        recordedClockSeconds_ = head->seconds;
      } else if (head->kind != ScriptWord::Kind::recording) {
        break;
      }
      recording_->next();
    }
    // A first word that will not parse (a newer format among them) is refused before the window.
    if (!recording_->peek()) recording_->next();
  } catch (...) {
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    throw;
  }
  reader_ = std::thread([this] { readWords(); });
}

WindowReplay::~WindowReplay() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  roomMade_.notify_all();
  const char wake = 1;
  while (::write(wakePipe_[1], &wake, 1) < 0 && errno == EINTR) {
  }
  reader_.join();
  ::close(wakePipe_[0]);
  ::close(wakePipe_[1]);
}

void WindowReplay::readWords() {
  for (;;) {
    ReadWord read;
    try {
      read.word = recording_->next();
    } catch (const host::Stop& stop) {
      read.failure = stop;
    }
    const bool last = !read.word;
    std::unique_lock lock(mutex_);
    roomMade_.wait(lock, [this] { return stopping_ || read_.size() < mostWordsAhead; });
    if (stopping_) return;
    read_.push_back(std::move(read));
    stalled_ = false;
    wordRead_.notify_one();
    if (last) return;
  }
}

void WindowReplay::pull() {
  if (ended_ || !coming_.empty()) return;
  std::unique_lock lock(mutex_);
  if (!stalled_ && !nextMomentRead()) {
    stalled_ = !wordRead_.wait_for(lock, std::chrono::milliseconds(longestReadWaitMs),
                                   [this] { return nextMomentRead(); });
  }
  // A pipe that stalls plays what it gave, though more of the moment may follow.
  if (!stalled_ && !nextMomentRead()) return;
  int pulled = 0;
  // Events of one moment come together, as the recording's host took them in one wait (up to
  // mostEventsTakenAtOnce of them); what the thread has not read yet comes at a later wait.
  while (!read_.empty()) {
    ReadWord& head = read_.front();
    if (head.failure) {
      if (pulled > 0) break;
      ended_ = true;
      throw *head.failure;
    }
    if (!head.word) {
      if (pulled > 0) break;
      ended_ = true;
      std::fputs("kopflos: the recording has ended; the keyboard plays on\n", stderr);
      return;
    }
    const ScriptWord& word = *head.word;
    // The window plays on where the recorded session's ended.
    if (word.kind != ScriptWord::Kind::end) {
      if (!isRecordedEvent(word)) {
        ended_ = true;
        throw host::Stop{2, "recording line " + std::to_string(word.line) +
                                ": only a recording's key events play back in the window"};
      }
      if ((pulled > 0 && word.steps != 0) || pulled == mostEventsTakenAtOnce) break;
      coming_.push_back(events_.take(word, nextKeyId_, name_));
      ++pulled;
    }
    read_.pop_front();
    roomMade_.notify_one();
  }
}

bool WindowReplay::nextMomentRead() const {
  int events = 0;
  for (const ReadWord& read : read_) {
    if (!read.word || read.word->kind != ScriptWord::Kind::end) {
      if (!read.word || !isRecordedEvent(*read.word)) return true;
      if (events > 0 && read.word->steps != 0) return true;
      if (++events == mostEventsTakenAtOnce) return true;
    }
  }
  return false;
}

double WindowReplay::nextKeySeconds(double nowSeconds) const {
  for (const RecordedEvents::Event& coming : coming_) {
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
