// The key script's player: its words carried out at input waits, a recording's events at
// their moments, and the shots that follow a wait.
#include "session/script_player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace session {
namespace {

constexpr double never = std::numeric_limits<double>::infinity();

}  // namespace

ScriptPlayer::ScriptPlayer(Script script, std::optional<double> givenClockSeconds,
                           std::function<void(const std::string&)> takeShot)
    : script_(std::move(script)),
      takeShot_(std::move(takeShot)),
      givenClockSeconds_(givenClockSeconds) {
  readRecordingHeader();
  pullRecordedEvents();
}

void ScriptPlayer::headerTooLate(const ScriptWord& word) const {
  throw host::Stop{2,
                   script_.name() + " line " + std::to_string(word.line) +
                       (word.kind == ScriptWord::Kind::clock && !keyWordsRead_
                            ? ": a recording read from standard input needs its clock as --clock "
                              "HH:MM:SS.ss"
                            : ": recording: and clock: stand only at the start of a script file")};
}

void ScriptPlayer::readRecordingHeader() {
  while (const ScriptWord* head = script_.peek()) {
    if (head->kind == ScriptWord::Kind::clock) {
      recordedClockSeconds_ = head->seconds;
    } else if (head->kind != ScriptWord::Kind::recording) {
      return;
    }
    script_.next();
  }
}

void ScriptPlayer::pullRecordedEvents() {
  if (recordedPending_ > 0) return;
  int pulled = 0;
  // Events of one moment are handed over together, as the window host took them in one wait
  // (up to mostEventsTakenAtOnce of them).
  while (const ScriptWord* head = script_.peek()) {
    if (head->kind == ScriptWord::Kind::end) {
      refuseLongHeldKey(recordedEvents_.heldSinceSeconds(), head->seconds, head->line);
      recordedEndSeconds_ = script_.next()->seconds;
      continue;
    }
    if (!isRecordedEvent(*head) || (pulled > 0 && head->steps != 0) ||
        pulled == mostEventsTakenAtOnce) {
      return;
    }
    scheduleRecorded(*script_.next());
    ++pulled;
  }
}

void ScriptPlayer::refuseLongHeldKey(std::optional<double> heldSinceSeconds, double atSeconds,
                                     int line) const {
  if (!heldSinceSeconds || atSeconds - *heldSinceSeconds <= longestHeldKeySeconds) return;
  throw host::Stop{2, script_.name() + " line " + std::to_string(line) +
                          ": a key held down longer than an hour (3600 s) of the machine's time, "
                          "whose repeats would take the runner hours"};
}

void ScriptPlayer::scheduleRecorded(const ScriptWord& word) {
  keyWordsRead_ = true;
  const std::optional<double> heldSince = recordedEvents_.heldSinceSeconds();
  const RecordedEvents::Event recorded = recordedEvents_.take(word, nextKeyId_, script_.name());
  refuseLongHeldKey(heldSince, recorded.atSeconds, word.line);
  // An edited recording may put an event before the present: it comes at once.
  const double dueSeconds = std::max(recorded.atSeconds, nowSeconds_);
  const auto at =
      std::upper_bound(keys_.begin(), keys_.end(), dueSeconds,
                       [](double due, const TimedKey& key) { return due < key.dueSeconds; });
  keys_.insert(at, TimedKey{dueSeconds, recorded.event, true});
  ++recordedPending_;
}

host::WaitPlan ScriptPlayer::planWait(double nowSeconds, double untilSeconds, host::Wait why) {
  nowSeconds_ = nowSeconds;
  if (!planningAgain_) {
    pullRecordedEvents();
    // The recorded session's window closed in the wait that began at this moment.
    if (recordedEndSeconds_ && nowSeconds_ >= *recordedEndSeconds_) {
      throw host::Stop{3, "the recorded session ended here"};
    }
  }
  planningAgain_ = false;
  if (why == host::Wait::input || why == host::Wait::timed) {
    return runScript(untilSeconds);
  }
  takeShotsMadeDue();
  const double heldBack = waitWordPending_ && nowSeconds_ < nextWordDueSeconds_
                              ? nextWordDueSeconds_
                              : std::numeric_limits<double>::infinity();
  return host::WaitPlan{.untilSeconds = untilSeconds, .limitSeconds = heldBack};
}

void ScriptPlayer::waitEnded(double nowSeconds, host::Wait why) {
  nowSeconds_ = nowSeconds;
  planningAgain_ = false;
  if (why != host::Wait::input && why != host::Wait::timed) takeShotsMadeDue();
}

std::optional<ScriptWord> ScriptPlayer::nextWord() {
  return scriptUsedUp_ ? std::nullopt : script_.next();
}

void ScriptPlayer::takeShotsMadeDue() {
  // A wait: lets time pass even while the program is busy (the intro waits for nothing), and
  // the shots right after it are taken once its time has come, so any moment can be pictured.
  for (;;) {
    if (!waitWordPending_) {
      const ScriptWord* head = script_.peek();
      if (!head || head->kind != ScriptWord::Kind::wait) return;
      nextWordDueSeconds_ = nowSeconds_ + script_.next()->seconds;
      waitWordPending_ = true;
    }
    if (nowSeconds_ < nextWordDueSeconds_) return;
    const ScriptWord* head = script_.peek();
    if (!head || head->kind != ScriptWord::Kind::shot) {
      waitWordPending_ = head && head->kind == ScriptWord::Kind::wait;
      if (!waitWordPending_) return;
      nextWordDueSeconds_ = nowSeconds_ + nextWord()->seconds;
      continue;
    }
    takeShot_(nextWord()->shotName);
  }
}

host::WaitPlan ScriptPlayer::runScript(double untilSeconds) {
  while (true) {
    // A recording's key events come at their own moments, whatever the program waits for.
    if (const ScriptWord* head = script_.peek(); head && isRecordedEvent(*head)) {
      pullRecordedEvents();
      return host::WaitPlan{.untilSeconds = untilSeconds};
    }
    if (nowSeconds_ < nextWordDueSeconds_) {
      // Once the clock has reached the word's moment, the word is carried out in this same wait.
      planningAgain_ = true;
      return host::WaitPlan{.untilSeconds = std::min(untilSeconds, nextWordDueSeconds_),
                            .limitSeconds = nextWordDueSeconds_,
                            .planAgainFromSeconds = nextWordDueSeconds_};
    }
    std::optional<ScriptWord> word = nextWord();
    waitWordPending_ = false;
    if (word && word->kind != ScriptWord::Kind::recording &&
        word->kind != ScriptWord::Kind::clock && word->kind != ScriptWord::Kind::end) {
      keyWordsRead_ = true;
    }
    if (!word) {
      scriptUsedUp_ = true;
      // A held key still to be let go keeps the run going until its release is handed over.
      if (!keys_.empty()) return host::WaitPlan{.untilSeconds = untilSeconds};
      // A recorded session runs on to the moment its window closed, as it did.
      if (recordedEndSeconds_) {
        return host::WaitPlan{.untilSeconds = untilSeconds, .limitSeconds = *recordedEndSeconds_};
      }
      // A program that reads the keyboard several times in a row (the replay question makes four
      // reads a pass) may still act on the last key: the run ends only once the program has gone
      // on waiting for input a while after the last word.
      if (!outOfWordsSinceSeconds_) outOfWordsSinceSeconds_ = nowSeconds_;
      const double giveUpSeconds = *outOfWordsSinceSeconds_ + outOfWordsGraceSeconds;
      if (nowSeconds_ >= giveUpSeconds) {
        throw host::Stop{3, "script ran out while the program waited for input"};
      }
      return host::WaitPlan{.untilSeconds = std::min(untilSeconds, giveUpSeconds),
                            .limitSeconds = giveUpSeconds};
    }
    switch (word->kind) {
      case ScriptWord::Kind::shot:
        takeShot_(word->shotName);
        break;
      case ScriptWord::Kind::wait:
        nextWordDueSeconds_ = nowSeconds_ + word->seconds;
        waitWordPending_ = true;
        break;
      case ScriptWord::Kind::key: {
        const int keyId = nextKeyId_++;
        schedule(nowSeconds_, host::KeyEvent{true, keyId, word->biosWord});
        schedule(nowSeconds_, host::KeyEvent{false, keyId, word->biosWord});
        return host::WaitPlan{.advance = false};
      }
      case ScriptWord::Kind::hold: {
        const int keyId = nextKeyId_++;
        schedule(nowSeconds_, host::KeyEvent{true, keyId, word->biosWord});
        schedule(nowSeconds_ + word->seconds, host::KeyEvent{false, keyId, word->biosWord});
        return host::WaitPlan{.advance = false};
      }
      case ScriptWord::Kind::press:
      case ScriptWord::Kind::release:
        // Read from standard input, where no word is seen ahead: it comes from now on.
        scheduleRecorded(*word);
        return host::WaitPlan{.untilSeconds = untilSeconds};
      case ScriptWord::Kind::end:
        recordedEndSeconds_ = word->seconds;
        break;
      case ScriptWord::Kind::recording:
        // From standard input the header is read only once the program waits for input.
        if (keyWordsRead_) headerTooLate(*word);
        break;
      case ScriptWord::Kind::clock:
        // By then the machine runs: its clock must have been given with --clock.
        if (keyWordsRead_ || givenClockSeconds_ != word->seconds) {
          headerTooLate(*word);
        }
        break;
    }
  }
}

double ScriptPlayer::nextScheduledKeySeconds(double nowSeconds) {
  nowSeconds_ = nowSeconds;
  return nextReleaseSeconds();
}

double ScriptPlayer::nextReleaseSeconds() const {
  for (const TimedKey& key : keys_) {
    if (key.dueSeconds > nowSeconds_) return key.dueSeconds;
  }
  return never;
}

void ScriptPlayer::schedule(double dueSeconds, host::KeyEvent event) {
  // After every key due at the same moment, so a press stays ahead of its release.
  const auto at =
      std::upper_bound(keys_.begin(), keys_.end(), dueSeconds,
                       [](double due, const TimedKey& key) { return due < key.dueSeconds; });
  keys_.insert(at, TimedKey{dueSeconds, event});
}

void ScriptPlayer::takeScheduledKeys(double nowSeconds, std::vector<host::KeyEvent>& into) {
  nowSeconds_ = nowSeconds;
  const auto due = std::find_if(keys_.begin(), keys_.end(), [this](const TimedKey& key) {
    return key.dueSeconds > nowSeconds_;
  });
  for (auto key = keys_.begin(); key != due; ++key) {
    into.push_back(key->event);
    if (key->recorded) --recordedPending_;
  }
  keys_.erase(keys_.begin(), due);
  pullRecordedEvents();
}

}  // namespace session
