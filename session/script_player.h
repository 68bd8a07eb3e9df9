// The key script's player: types a script's words and plays a recording's events, in the
// machine's time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/session_hooks.h"
#include "session/recording.h"
#include "session/script.h"

namespace session {

// Carries out a script's words whenever the program waits for input and schedules a
// recording's key events at their moments, so every run of it is repeatable.
class ScriptPlayer {
 public:
  // Plays `script`; `givenClockSeconds` is the time of day the command line gave, and
  // `takeShot` writes the screen under a shot: word's name.
  ScriptPlayer(Script script, std::optional<double> givenClockSeconds,
               std::function<void(const std::string&)> takeShot);

  // The time of day the script's recording says its machine started at, if it is a recording.
  std::optional<double> recordedClockSeconds() const { return recordedClockSeconds_; }

  // Carries out the script's next words when the program waits for input, and says how far the
  // clock may go before the next word is due.
  host::WaitPlan planWait(double nowSeconds, double untilSeconds, host::Wait why);
  // Takes the shots whose moment a wait for something else has reached.
  void waitEnded(double nowSeconds, host::Wait why);
  // The moment of the first typed or held key's event still to come after `nowSeconds`.
  double nextScheduledKeySeconds(double nowSeconds);
  // Hands over the keys typed so far and the releases of held keys that are due.
  void takeScheduledKeys(double nowSeconds, std::vector<host::KeyEvent>& into);

 private:
  // A key event that becomes input once the clock reaches `dueSeconds`.
  struct TimedKey {
    double dueSeconds = 0;
    host::KeyEvent event;
    bool recorded = false;  // a recording's key event
  };

  // Carries out script words at this moment until a key is typed or the next word is not yet
  // due; says how the clock moves meanwhile.
  host::WaitPlan runScript(double untilSeconds);
  // The release time of the earliest held key not yet released after now, or infinity.
  double nextReleaseSeconds() const;
  // Adds a key event due at `dueSeconds`, keeping the queue in time order.
  void schedule(double dueSeconds, host::KeyEvent event);
  // The next script word, none once the script is used up.
  std::optional<ScriptWord> nextWord();
  // Takes the recording's format and clock words from the start of the script.
  void readRecordingHeader();
  // Refuses a recording's header word where it stands too late to take effect.
  [[noreturn]] void headerTooLate(const ScriptWord& word) const;
  // Schedules the recording's next key event (and those at the same moment) once none waits.
  void pullRecordedEvents();
  // Schedules one recorded key event at its moment on the recording's grid.
  void scheduleRecorded(const ScriptWord& word);
  // Refuses a recording whose key down since `heldSinceSeconds` is still down at the moment
  // `atSeconds` of the word on `line`, after longer than longestHeldKeySeconds.
  void refuseLongHeldKey(std::optional<double> heldSinceSeconds, double atSeconds, int line) const;
  // Takes the shots that follow a wait: whose time has come.
  void takeShotsMadeDue();

  double nowSeconds_ = 0;
  bool planningAgain_ = false;  // the wait goes on from a moment the script was waiting for
  Script script_;
  std::function<void(const std::string&)> takeShot_;
  double nextWordDueSeconds_ = 0;  // a wait: word holds the script back until then
  bool waitWordPending_ = false;   // a wait: word has not yet been followed by its next word
  bool scriptUsedUp_ = false;      // the script gave its last word
  std::optional<double> outOfWordsSinceSeconds_;  // the first input wait with no word left
  static constexpr double outOfWordsGraceSeconds = 1.0;
  std::vector<TimedKey> keys_;  // typed and held keys not yet handed over, in time order
  int nextKeyId_ = 1;
  std::optional<double> recordedClockSeconds_;
  RecordedEvents recordedEvents_;
  std::optional<double> recordedEndSeconds_;  // where the recorded session ended
  bool keyWordsRead_ = false;                 // a word that types or presses a key has been read
  std::optional<double> givenClockSeconds_;   // the starting time of day the command line gave
  int recordedPending_ = 0;                   // recorded events scheduled and not yet handed over
};

}  // namespace session
