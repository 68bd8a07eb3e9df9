// The headless host: the virtual clock, the script runner, and the captures it feeds.
#include "host/headless/headless_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace host {
namespace {

constexpr double never = std::numeric_limits<double>::infinity();

Script openScript(const HeadlessSettings& settings) {
  if (settings.scriptText) return Script::fromText(*settings.scriptText);
  if (settings.scriptPath == "-") {
    if (settings.standardInput != nullptr) return Script::fromStream(*settings.standardInput);
    return Script::fromStandardInput();
  }
  if (settings.scriptPath.empty()) return Script();
  return Script::fromFile(settings.scriptPath);
}

void makeDirectory(const std::string& directory, const char* what) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error || !std::filesystem::is_directory(directory)) {
    throw Stop{1, std::string("cannot make ") + what + " '" + directory +
                      "': " + (error ? error.message() : "not a directory")};
  }
}

}  // namespace

HeadlessHost::HeadlessHost(const HeadlessSettings& settings)
    : script_(openScript(settings)), shotsDir_(settings.shotsDir) {
  givenClockSeconds_ = settings.clockSeconds;
  if (!shotsDir_.empty()) makeDirectory(shotsDir_, "shots directory");
  if (!settings.transcriptPath.empty()) {
    transcript_ = std::make_unique<Transcript>(settings.transcriptPath);
  }
  if (!settings.portTracePath.empty()) {
    portTrace_ = std::make_unique<PortTrace>(settings.portTracePath);
  }
  if (!settings.audioDir.empty()) soundCapture_ = std::make_unique<SoundCapture>(settings.audioDir);
  readRecordingHeader();
  pullRecordedEvents();
}

void HeadlessHost::headerTooLate(const ScriptWord& word) const {
  throw Stop{2, script_.name() + " line " + std::to_string(word.line) +
                    (word.kind == ScriptWord::Kind::clock && !keyWordsRead_
                         ? ": a recording read from standard input needs its clock as --clock "
                           "HH:MM:SS.ss"
                         : ": recording: and clock: stand only at the start of a script file")};
}

void HeadlessHost::readRecordingHeader() {
  while (const ScriptWord* head = script_.peek()) {
    if (head->kind == ScriptWord::Kind::clock) {
      recordedClockSeconds_ = head->seconds;
    } else if (head->kind != ScriptWord::Kind::recording) {
      return;
    }
    script_.next();
  }
}

void HeadlessHost::pullRecordedEvents() {
  if (recordedPending_ > 0) return;
  bool pulled = false;
  // Events of one moment are handed over together, as the window host took them in one wait.
  while (const ScriptWord* head = script_.peek()) {
    if (head->kind == ScriptWord::Kind::end) {
      recordedEndSeconds_ = script_.next()->seconds;
      continue;
    }
    if (!isRecordedEvent(*head) || (pulled && head->steps != 0)) return;
    scheduleRecorded(*script_.next());
    pulled = true;
  }
}

void HeadlessHost::scheduleRecorded(const ScriptWord& word) {
  keyWordsRead_ = true;
  const RecordedEvents::Event recorded = recordedEvents_.take(word, nextKeyId_);
  // An edited recording may put an event before the present: it comes at once.
  const double dueSeconds = std::max(recorded.atSeconds, nowSeconds_);
  const auto at =
      std::upper_bound(keys_.begin(), keys_.end(), dueSeconds,
                       [](double due, const TimedKey& key) { return due < key.dueSeconds; });
  keys_.insert(at, TimedKey{dueSeconds, recorded.event, true});
  ++recordedPending_;
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::finish() {
  if (portTrace_) portTrace_->close();
  if (soundCapture_) soundCapture_->finish();
  if (transcript_) transcript_->close();
}

void HeadlessHost::sleepUntil(double untilSeconds, Wait why) {
  (void)why;
  nowSeconds_ = std::max(nowSeconds_, untilSeconds);
}

WaitPlan HeadlessHost::planWait(double nowSeconds, double untilSeconds, Wait why) {
  nowSeconds_ = nowSeconds;
  if (!planningAgain_) {
    pullRecordedEvents();
    // The recorded session's window closed in the wait that began at this moment.
    if (recordedEndSeconds_ && nowSeconds_ >= *recordedEndSeconds_) {
      throw Stop{3, "the recorded session ended here"};
    }
  }
  planningAgain_ = false;
  if (why == Wait::input || why == Wait::timed) {
    if (transcript_) transcript_->flush();  // a reader of the file sees the texts so far
    return runScript(untilSeconds);
  }
  takeShotsMadeDue();
  const double heldBack = waitWordPending_ && nowSeconds_ < nextWordDueSeconds_
                              ? nextWordDueSeconds_
                              : std::numeric_limits<double>::infinity();
  return WaitPlan{.untilSeconds = untilSeconds, .limitSeconds = heldBack};
}

void HeadlessHost::waitEnded(double nowSeconds, Wait why) {
  nowSeconds_ = nowSeconds;
  planningAgain_ = false;
  if (why != Wait::input && why != Wait::timed) takeShotsMadeDue();
}

std::optional<ScriptWord> HeadlessHost::nextWord() {
  return scriptUsedUp_ ? std::nullopt : script_.next();
}

void HeadlessHost::takeShotsMadeDue() {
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
    takeShot(nextWord()->shotName);
  }
}

WaitPlan HeadlessHost::runScript(double untilSeconds) {
  while (true) {
    // A recording's key events come at their own moments, whatever the program waits for.
    if (const ScriptWord* head = script_.peek(); head && isRecordedEvent(*head)) {
      pullRecordedEvents();
      return WaitPlan{.untilSeconds = untilSeconds};
    }
    if (nowSeconds_ < nextWordDueSeconds_) {
      // Once the clock has reached the word's moment, the word is carried out in this same wait.
      planningAgain_ = true;
      return WaitPlan{.untilSeconds = std::min(untilSeconds, nextWordDueSeconds_),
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
      if (!keys_.empty()) return WaitPlan{.untilSeconds = untilSeconds};
      // A recorded session runs on to the moment its window closed, as it did.
      if (recordedEndSeconds_) {
        return WaitPlan{.untilSeconds = untilSeconds, .limitSeconds = *recordedEndSeconds_};
      }
      // A program that reads the keyboard several times in a row (the replay question makes four
      // reads a pass) may still act on the last key: the run ends only once the program has gone
      // on waiting for input a while after the last word.
      if (!outOfWordsSinceSeconds_) outOfWordsSinceSeconds_ = nowSeconds_;
      const double giveUpSeconds = *outOfWordsSinceSeconds_ + outOfWordsGraceSeconds;
      if (nowSeconds_ >= giveUpSeconds) {
        throw Stop{3, "script ran out while the program waited for input"};
      }
      return WaitPlan{.untilSeconds = std::min(untilSeconds, giveUpSeconds),
                      .limitSeconds = giveUpSeconds};
    }
    switch (word->kind) {
      case ScriptWord::Kind::shot:
        takeShot(word->shotName);
        break;
      case ScriptWord::Kind::wait:
        nextWordDueSeconds_ = nowSeconds_ + word->seconds;
        waitWordPending_ = true;
        break;
      case ScriptWord::Kind::key: {
        const int keyId = nextKeyId_++;
        schedule(nowSeconds_, KeyEvent{true, keyId, word->biosWord});
        schedule(nowSeconds_, KeyEvent{false, keyId, word->biosWord});
        return WaitPlan{.advance = false};
      }
      case ScriptWord::Kind::hold: {
        const int keyId = nextKeyId_++;
        schedule(nowSeconds_, KeyEvent{true, keyId, word->biosWord});
        schedule(nowSeconds_ + word->seconds, KeyEvent{false, keyId, word->biosWord});
        return WaitPlan{.advance = false};
      }
      case ScriptWord::Kind::press:
      case ScriptWord::Kind::release:
        // Read from standard input, where no word is seen ahead: it comes from now on.
        scheduleRecorded(*word);
        return WaitPlan{.untilSeconds = untilSeconds};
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

double HeadlessHost::nextScheduledKeySeconds(double nowSeconds) {
  nowSeconds_ = nowSeconds;
  return nextReleaseSeconds();
}

double HeadlessHost::nextReleaseSeconds() const {
  for (const TimedKey& key : keys_) {
    if (key.dueSeconds > nowSeconds_) return key.dueSeconds;
  }
  return never;
}

void HeadlessHost::schedule(double dueSeconds, KeyEvent event) {
  // After every key due at the same moment, so a press stays ahead of its release.
  const auto at =
      std::upper_bound(keys_.begin(), keys_.end(), dueSeconds,
                       [](double due, const TimedKey& key) { return due < key.dueSeconds; });
  keys_.insert(at, TimedKey{dueSeconds, event});
}

void HeadlessHost::takeScheduledKeys(double nowSeconds, std::vector<KeyEvent>& into) {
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

void HeadlessHost::present(const Frame& frame) {
  // Only shots look at the frame, so without them nothing is copied.
  if (!shotsDir_.empty()) lastFrame_.copyFrom(frame);
}

void HeadlessHost::takeShot(const std::string& name) {
  if (shotsDir_.empty()) {
    if (!toldShotsSkipped_) {
      std::fprintf(stderr, "shot:%s and later shots skipped: no shots directory given\n",
                   name.c_str());
      toldShotsSkipped_ = true;
    }
    return;
  }
  writeShotPng(std::filesystem::path(shotsDir_) / (name + ".png"), lastFrame_);
}

void HeadlessHost::queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) {
  if (soundCapture_) soundCapture_->add(bytes, rateHz, channelCount);
}

void HeadlessHost::speaker(bool on) {
  if (soundCapture_) soundCapture_->speaker(on);
}

void HeadlessHost::textPrinted(int row, int column, int colour, std::string_view cp437Text) {
  if (transcript_) transcript_->textPrinted(row, column, colour, cp437Text);
}

void HeadlessHost::portAccess(bool isWrite, uint16_t port, uint8_t value) {
  if (portTrace_) portTrace_->access(isWrite, port, value);
}

}  // namespace host
