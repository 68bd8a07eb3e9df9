// The session layer over any host: the key script, the window's replay, the recorder and the
// captures, all in the machine's time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/forwarding_host.h"
#include "host/host.h"
#include "host/session_hooks.h"
#include "session/port_trace.h"
#include "session/recording.h"
#include "session/script_player.h"
#include "session/session_settings.h"
#include "session/sound_capture.h"
#include "session/transcript.h"
#include "session/window_replay.h"
#include "shot/shot_png.h"

namespace session {

// What a session plays and captures (its script player, replay, recorder and captures), made
// with their files opened before the host it wraps is made, so a file that cannot be used ends
// the run before a window opens.
class SessionParts {
 protected:
  // Opens every file `settings` names; a script or recording that cannot be read throws
  // Stop{2, ...}, a capture that cannot be written Stop{1, ...}.
  explicit SessionParts(const SessionSettings& settings);
  ~SessionParts();

  // Writes the last presented frame as shotsDir/NAME.png.
  void takeShot(const std::string& name);

  std::optional<double> givenClockSeconds_;  // the starting time of day the command line gave
  std::optional<ScriptPlayer> player_;
  std::optional<WindowReplay> replay_;
  std::unique_ptr<RecordingWriter> recorder_;
  std::string shotsDir_;
  host::ShotFrame lastFrame_;
  bool toldShotsSkipped_ = false;
  std::unique_ptr<Transcript> transcript_;
  std::unique_ptr<PortTrace> portTrace_;
  std::unique_ptr<SoundCapture> soundCapture_;
  std::unique_ptr<host::Host> ownedInner_;  // the host wrapped, when the session made it
};

// Answers the machine's session hooks and wraps any host for what it captures: it plays a key
// script (always over a host whose time jumps, where nothing else could type), plays back a
// recording in place of the keyboard, records the live keys, and captures text, shots, sound
// and port accesses. Every call of input and output is passed on to the host wrapped as well.
class Session : private SessionParts, public host::ForwardingHost, public host::SessionHooks {
 public:
  // Makes the host to wrap, once the files are open.
  using HostMaker = std::function<std::unique_ptr<host::Host>()>;

  // Opens the files `settings` names, then wraps the host `makeInner` makes and keeps it.
  Session(const SessionSettings& settings, const HostMaker& makeInner);
  // Wraps `inner`, which must outlive this, with the files `settings` names.
  Session(host::Host& inner, const SessionSettings& settings);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The time of day the played script's or replayed recording's machine started at, if it says.
  std::optional<double> recordedClockSeconds() const;

  // Writes out what the captures still hold as the run ends: the port trace's last lines, a
  // sound still playing, the recording's end at the machine's time and the transcript. Each is
  // closed even after another failed; the last failure throws Stop{1, ...}, and any before it
  // are said on standard error.
  void finish();

  // The recording of the live keys so far, ended at the machine's time of the last wait;
  // empty without a recorder.
  std::string recordingSoFar() const;

  // Writes out the transcript's lines held so far, so a reader of its file sees them all.
  void flushTranscript();

  // Tells `watch`, which must outlive this, the machine's time at each wait and each live key's
  // moment: the page's back end counts its tap hold so.
  void tellMachineTime(host::MachineTimeWatch& watch) { machineTimeWatch_ = &watch; }

  // Records one port access in the port trace; wired to the machine's I/O bus trace.
  void portAccess(bool isWrite, uint16_t port, uint8_t value);
  // Whether port accesses are traced at all, so the bus trace need only be set when they are.
  bool tracesPorts() const { return portTrace_ != nullptr; }

  // Keeps a copy of the frame for shots.
  void present(const host::Frame& frame) override;
  // Adds the bytes to the sound being captured.
  void queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) override;
  // Begins or ends a captured sound.
  void speaker(bool on) override;
  // Adds the text to the transcript.
  void textPrinted(int row, int column, int colour, std::string_view cp437Text) override;
  // Carries out the script's next words or takes the replay's next events as a wait begins.
  host::WaitPlan planWait(double nowSeconds, double untilSeconds, host::Wait why) override;
  // Takes the shots whose moment a wait reached; keeps the machine's time for the recording.
  void waitEnded(double nowSeconds, host::Wait why) override;
  // The moment of the script's or the replay's next key event.
  double nextScheduledKeySeconds(double nowSeconds) override;
  // Hands over the script's or the replay's key events that are due.
  void takeScheduledKeys(double nowSeconds, std::vector<host::KeyEvent>& into) override;
  // While a recording plays back, the keyboard's keys are not the program's.
  bool liveKeysPlay() override;
  // Writes the key event into the recording, if there is one.
  void liveKeyStamped(const host::KeyEvent& event, double atSeconds, int64_t steps) override;

 private:
  // Plays an empty script over a host whose time jumps, where nothing else types.
  void playOverJumpingTime();

  double machineSeconds_ = 0;                           // the machine's time at the last wait
  host::MachineTimeWatch* machineTimeWatch_ = nullptr;  // told the machine's time, if any
};

}  // namespace session
