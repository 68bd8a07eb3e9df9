// The host without a window or audio device: a virtual clock, a key script, and captures.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/port_trace.h"
#include "host/headless/recording.h"
#include "host/headless/script.h"
#include "host/headless/shots.h"
#include "host/headless/sound_capture.h"
#include "host/headless/transcript.h"
#include "host/host.h"

namespace host {

// What a headless run reads and where it writes its captures; an empty path means none.
struct HeadlessSettings {
  std::string scriptPath;                 // the key script's file, or "-" for standard input
  std::optional<std::string> scriptText;  // the script itself, used in place of `scriptPath`
  std::istream* standardInput = nullptr;  // read in place of the process's standard input
  std::string shotsDir;                   // where shot: words write NAME.png
  std::string transcriptPath;             // one line per printed text
  std::string audioDir;                   // one WAV per sound
  std::string portTracePath;              // every port access
  std::optional<double> clockSeconds;     // the starting time of day, when the command line set it
};

// Runs the program with a real time that jumps to each moment the machine's clock waits for,
// typing the keys of a script whenever it waits for input, so every run is repeatable and fast.
class HeadlessHost : public Host {
 public:
  // Opens the script (a file is read as the run goes, a word ahead) and the capture files; a
  // script that cannot be read throws Stop{2, ...}, a capture that cannot be written Stop{1, ...}.
  explicit HeadlessHost(const HeadlessSettings& settings);
  // Flushes the port trace and writes a sound still playing, unless finish() did.
  ~HeadlessHost() override;

  // Writes out what the captures still hold as the run ends: the port trace's last lines and a
  // sound still playing; a capture that cannot be written throws Stop{1, ...}.
  void finish();

  // The time of day the script's recording says its machine started at, if it is a recording.
  std::optional<double> recordedClockSeconds() const { return recordedClockSeconds_; }

  // The time it was last asked to sleep to: it has no outside world, so its time jumps.
  double realSeconds() override { return nowSeconds_; }
  bool followsRealTime() const override { return false; }
  // Jumps to `untilSeconds`.
  void sleepUntil(double untilSeconds, Wait why) override;
  // Nothing comes from outside: the script's keys are scheduled.
  void takeInput(Input& into) override { into = Input{}; }
  // Carries out the script's next words when the program waits for input, and says how far the
  // clock may go before the next word is due.
  WaitPlan planWait(double nowSeconds, double untilSeconds, Wait why) override;
  // Takes the shots whose moment a wait for something else has reached.
  void waitEnded(double nowSeconds, Wait why) override;
  // The moment of the first typed or held key's event still to come after `nowSeconds`.
  double nextScheduledKeySeconds(double nowSeconds) override;
  // Hands over the keys typed so far and the releases of held keys that are due.
  void takeScheduledKeys(double nowSeconds, std::vector<KeyEvent>& into) override;
  // Keeps a copy of the frame for shots.
  void present(const Frame& frame) override;
  // Adds the bytes to the sound being captured.
  void queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) override;
  // Begins or ends a captured sound.
  void speaker(bool on) override;
  // Adds the text to the transcript.
  void textPrinted(int row, int column, int colour, std::string_view cp437Text) override;

  // Records one port access in the port trace; wired to the machine's I/O bus trace.
  void portAccess(bool isWrite, uint16_t port, uint8_t value);
  // Whether port accesses are traced at all, so the bus trace need only be set when they are.
  bool tracesPorts() const { return portTrace_ != nullptr; }

 private:
  // A key event that becomes input once the clock reaches `dueSeconds`.
  struct TimedKey {
    double dueSeconds = 0;
    KeyEvent event;
    bool recorded = false;  // a recording's key event
  };

  // Carries out script words at this moment until a key is typed or the next word is not yet
  // due; says how the clock moves meanwhile.
  WaitPlan runScript(double untilSeconds);
  // The release time of the earliest held key not yet released after now, or infinity.
  double nextReleaseSeconds() const;
  // Adds a key event due at `dueSeconds`, keeping the queue in time order.
  void schedule(double dueSeconds, KeyEvent event);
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
  // Takes the shots that follow a wait: whose time has come.
  void takeShotsMadeDue();
  // Writes the last presented frame as shotsDir/NAME.png.
  void takeShot(const std::string& name);

  double nowSeconds_ = 0;
  bool planningAgain_ = false;  // the wait goes on from a moment the script was waiting for
  Script script_;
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
  ShotFrame lastFrame_;
  std::string shotsDir_;
  bool toldShotsSkipped_ = false;
  std::unique_ptr<Transcript> transcript_;
  std::unique_ptr<PortTrace> portTrace_;
  std::unique_ptr<SoundCapture> soundCapture_;
};

}  // namespace host
