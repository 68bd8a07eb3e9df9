// The session layer: what it opens, how it answers the hooks, and what it captures on the way.
#include "session/session.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

namespace session {
namespace {

// Picks the script's source by precedence: scriptText wins over scriptPath even when both are set,
// and "-" reads the given standardInput stream if there is one, else the process's own. That
// stream is passed by reference, so it has to outlive the player.
Script openScript(const SessionSettings& settings) {
  if (settings.scriptText) return Script::fromText(*settings.scriptText);
  if (settings.scriptPath == "-") {
    if (settings.standardInput != nullptr) {
      return Script::fromStream(*settings.standardInput);
    }
    return Script::fromStandardInput();
  }
  if (settings.scriptPath.empty()) return Script();
  return Script::fromFile(settings.scriptPath);
}

// create_directories reports no error for a directory that already exists, so a second run into
// the same place passes.
void makeDirectory(const std::string& directory, const char* what) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error || !std::filesystem::is_directory(directory)) {
    throw host::Stop{1, std::string("cannot make ") + what + " '" + directory +
                            "': " + (error ? error.message() : "not a directory")};
  }
}

}  // namespace

// Inputs open before outputs: a script or recording that cannot be read throws before any capture
// is opened, so such a run leaves earlier captures untouched.
SessionParts::SessionParts(const SessionSettings& settings)
    : givenClockSeconds_(settings.clockSeconds), shotsDir_(settings.shotsDir) {
  if (settings.scriptText || !settings.scriptPath.empty()) {
    // The callback holds `this`, so the player is tied to this object's address.
    player_.emplace(openScript(settings), givenClockSeconds_,
                    [this](const std::string& name) { takeShot(name); });
  }
  if (!settings.replayPath.empty()) replay_.emplace(settings.replayPath);
  if (!settings.recordPath.empty()) {
    recorder_ =
        std::make_unique<RecordingWriter>(settings.recordPath, settings.recordTimeOfDaySeconds);
  }
  if (!shotsDir_.empty()) makeDirectory(shotsDir_, "shots directory");
  if (!settings.transcriptPath.empty()) {
    transcript_ = std::make_unique<Transcript>(settings.transcriptPath);
  }
  if (!settings.portTracePath.empty()) {
    portTrace_ = std::make_unique<PortTrace>(settings.portTracePath);
  }
  if (!settings.audioDir.empty()) {
    soundCapture_ = std::make_unique<SoundCapture>(settings.audioDir);
  }
}

// When finish() was not called, the transcript's and the sound capture's own destructors still
// write what they hold, but a failure there no longer reaches the caller. ownedInner_ is declared
// last, so a host made here is destroyed before the captures.
SessionParts::~SessionParts() = default;

void SessionParts::takeShot(const std::string& name) {
  if (shotsDir_.empty()) {
    if (!toldShotsSkipped_) {
      std::fprintf(stderr, "shot:%s and later shots skipped: no shots directory given\n",
                   name.c_str());
      // Set once and never cleared, so a script with many shots gives one message.
      toldShotsSkipped_ = true;
    }
    return;
  }
  host::writeShotPng(std::filesystem::path(shotsDir_) / (name + ".png"), lastFrame_);
}

// Base order matters: SessionParts is built first, so its files are open before makeInner runs,
// and ownedInner_ already exists when it is assigned here. ForwardingHost is destroyed first, so
// its reference never outlives the host.
Session::Session(const SessionSettings& settings, const HostMaker& makeInner)
    : SessionParts(settings), ForwardingHost(*(ownedInner_ = makeInner())) {
  playOverJumpingTime();
}

Session::Session(host::Host& inner, const SessionSettings& settings)
    : SessionParts(settings), ForwardingHost(inner) {
  playOverJumpingTime();
}

Session::~Session() = default;

void Session::playOverJumpingTime() {
  if (player_ || inner().followsRealTime()) return;
  player_.emplace(Script(), givenClockSeconds_,
                  [this](const std::string& name) { takeShot(name); });
}

std::optional<double> Session::recordedClockSeconds() const {
  if (player_) return player_->recordedClockSeconds();
  if (replay_) return replay_->recordedClockSeconds();
  return std::nullopt;
}

void Session::finish() {
  // One capture that cannot be written (a pipe whose reader is gone) must not cost the others
  // their ends: the recording still gets its end: line.
  std::optional<host::Stop> failed;
  const auto close = [&failed](const auto& closeOne) {
    try {
      closeOne();
    } catch (const host::Stop& stop) {
      // With two failures, say the port trace's and then the recorder's, the trace's reason is
      // printed here and the recorder's is the one thrown.
      if (failed) std::fprintf(stderr, "kopflos: %s\n", failed->reason.c_str());
      failed = stop;
    }
  };
  if (portTrace_) close([this] { portTrace_->close(); });
  if (soundCapture_) close([this] { soundCapture_->finish(); });
  if (recorder_) close([this] { recorder_->close(machineSeconds_); });
  if (transcript_) close([this] { transcript_->close(); });
  if (failed) throw *failed;
}

std::string Session::recordingSoFar() const {
  return recorder_ ? recorder_->soFar(machineSeconds_) : "";
}

void Session::flushTranscript() {
  if (transcript_) transcript_->flush();
}

void Session::portAccess(bool isWrite, uint16_t port, uint8_t value) {
  if (portTrace_) portTrace_->access(isWrite, port, value);
}

void Session::present(const host::Frame& frame) {
  // Only shots look at the frame, so without them nothing is copied.
  if (!shotsDir_.empty()) lastFrame_.copyFrom(frame);
  ForwardingHost::present(frame);
}

void Session::queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) {
  if (soundCapture_) soundCapture_->add(bytes, rateHz, channelCount);
  ForwardingHost::queueAudio(bytes, rateHz, channelCount);
}

void Session::speaker(bool on) {
  if (soundCapture_) soundCapture_->speaker(on);
  ForwardingHost::speaker(on);
}

void Session::textPrinted(int row, int column, int colour, std::string_view cp437Text) {
  if (transcript_) transcript_->textPrinted(row, column, colour, cp437Text);
}

host::WaitPlan Session::planWait(double nowSeconds, double untilSeconds, host::Wait why) {
  // Stored before anything below can throw, so a Stop from pull() still lets finish() end the
  // recording at this wait's time.
  machineSeconds_ = nowSeconds;
  if (machineTimeWatch_) machineTimeWatch_->waitBegins(nowSeconds);
  // Must run at each wait: this is the only place the replay's queue is refilled, and the two key
  // methods below see only what it took.
  if (replay_) replay_->pull();
  // A reader of the file sees the texts so far, in the window as with a script: a test waits
  // for the line that shows the program got where its next key is read.
  if (transcript_ && (why == host::Wait::input || why == host::Wait::timed)) transcript_->flush();
  if (!player_) return host::WaitPlan{.untilSeconds = untilSeconds};
  return player_->planWait(nowSeconds, untilSeconds, why);
}

void Session::waitEnded(double nowSeconds, host::Wait why) {
  machineSeconds_ = nowSeconds;
  if (player_) player_->waitEnded(nowSeconds, why);
}

// The earlier of the two sources wins: a script key at 2.5 and a replay key at 1.8 give 1.8, and
// infinity means neither has one.
double Session::nextScheduledKeySeconds(double nowSeconds) {
  double nextSeconds = std::numeric_limits<double>::infinity();
  if (player_) nextSeconds = std::min(nextSeconds, player_->nextScheduledKeySeconds(nowSeconds));
  if (replay_) nextSeconds = std::min(nextSeconds, replay_->nextKeySeconds(nowSeconds));
  return nextSeconds;
}

void Session::takeScheduledKeys(double nowSeconds, std::vector<host::KeyEvent>& into) {
  if (player_) player_->takeScheduledKeys(nowSeconds, into);
  if (replay_) replay_->takeDue(nowSeconds, into);
}

// Turns true again once pull() meets the recording's end or a failure; a playing script does not
// shut out live keys.
bool Session::liveKeysPlay() {
  return !(replay_ && replay_->playing());
}

void Session::liveKeyStamped(const host::KeyEvent& event, double atSeconds, int64_t steps) {
  // The recorder is given the moment in steps, the watch in seconds.
  if (recorder_) recorder_->event(event.down, event.biosWord, steps);
  if (machineTimeWatch_) machineTimeWatch_->keyStamped(event, atSeconds);
}

}  // namespace session
