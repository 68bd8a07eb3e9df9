// A recording played back in place of a real keyboard, by the window's rules.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "session/recording.h"
#include "session/script.h"

namespace session {

// Plays a recording's key events at their moments while the keyboard's keys are ignored; at
// the recording's end the keyboard plays on. The words after the header are read on a thread
// of their own, so a recording from a pipe that stalls never holds up the window: a wait gives
// the thread a moment to read the next moment whole, then plays what it has.
class WindowReplay {
 public:
  // Opens the recording at `path` and reads its header; a file that cannot be read, or whose
  // first word will not parse, throws Stop{2, ...}.
  explicit WindowReplay(const std::string& path);
  // Stops the reading thread, even one waiting for a pipe.
  ~WindowReplay();
  WindowReplay(const WindowReplay&) = delete;
  WindowReplay& operator=(const WindowReplay&) = delete;

  // The time of day the recording's machine started at, if it says.
  std::optional<double> recordedClockSeconds() const { return recordedClockSeconds_; }
  // Whether the recording still plays, so the keyboard's keys are not the program's.
  bool playing() const { return !ended_; }
  // Takes the recording's next key events that have been read, once the last ones are handed
  // over; never waits for the file. A word that is not a key event throws Stop{2, ...}.
  void pull();
  // The moment of the next key event after `nowSeconds`, or infinity.
  double nextKeySeconds(double nowSeconds) const;
  // Hands over the key events whose moment has come.
  void takeDue(double nowSeconds, std::vector<host::KeyEvent>& into);

 private:
  // A word the reading thread read: the word, none at the end, or why it could not be read.
  struct ReadWord {
    std::optional<ScriptWord> word;
    std::optional<host::Stop> failure;
  };
  // The reading thread: reads words until the end, a failure or the stop.
  void readWords();
  // Whether the words read hold the next moment's events whole (or the end, or a failure), so
  // they can be taken as the recording's host took them; call with mutex_ held.
  bool nextMomentRead() const;

  // Words read ahead of the player at most; the thread waits while this many wait.
  static constexpr std::size_t mostWordsAhead = 1024;
  // How long a wait may give the thread to read the next moment whole; a file does it in far
  // less, and a pipe that takes longer is left to later waits.
  static constexpr int longestReadWaitMs = 50;

  std::optional<Script> recording_;
  std::string name_;                          // what messages call the recording
  std::deque<RecordedEvents::Event> coming_;  // key events whose moment has not come
  RecordedEvents events_;
  int nextKeyId_ = 1;
  std::optional<double> recordedClockSeconds_;
  bool ended_ = false;

  int wakePipe_[2] = {-1, -1};  // written to stop the thread's wait for the file
  std::mutex mutex_;
  std::condition_variable roomMade_;
  std::condition_variable wordRead_;
  bool stalled_ = false;       // the last wait for the thread ran out: no more until a word comes
  std::deque<ReadWord> read_;  // guarded by mutex_
  bool stopping_ = false;      // guarded by mutex_
  std::thread reader_;
};

}  // namespace session
