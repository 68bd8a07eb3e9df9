// The one interface between the emulated PC and the operating system it runs on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// How far a wait that asks for a moment already past moves the machine's clock on, so that a
// loop of polls always gets somewhere.
inline constexpr double pollStepSeconds = 10e-6;

// The grid key events are stamped on: each comes a whole number of steps after the one before,
// so a recording names its moments exactly.
inline constexpr double keyGridSeconds = 0.001;

// The moment `steps` grid steps after `fromSeconds`, computed the same way everywhere so a
// recording's moments come out to the same bits wherever it is written or read.
inline double keyGridMoment(double fromSeconds, int64_t steps) {
  return fromSeconds + static_cast<double>(steps) * keyGridSeconds;
}

// The machine's clock counts up to here (2^32 s, some 136 years): far beyond any session, and
// early enough that its smallest step, the poll step, still moves it by whole steps.
inline constexpr double longestMachineSeconds = 4294967296.0;

// What the program is doing when the machine hands control to the host.
enum class Wait {
  input,  // a keyboard read found the buffer empty: the program waits for a key
  timed,  // a timed wait that a key press may end (the program waits for input too)
  clock,  // the program spins on the clock
  port,   // the program spins on an I/O port (a sound playing)
};

// One key going down or up. `keyId` pairs a release with its press; `biosWord` is the
// scan code (high byte) and character (low byte) the key puts into the BIOS buffer.
struct KeyEvent {
  bool down = true;
  int keyId = 0;
  uint16_t biosWord = 0;
};

// Input the host gathered since it was last asked.
struct Input {
  std::vector<KeyEvent> keys;
  bool releaseAllKeys = false;  // focus was lost: every held key is up
};

// The screen as the program drew it: colour numbers and the colours they show.
struct Frame {
  int width = 0;
  int height = 0;
  int mode = 0;                         // 0x12 or 0x13
  std::span<const uint8_t> pixels;      // width * height colour numbers
  std::span<const uint8_t> paletteRgb;  // 256 * 3 bytes, 0..255, the colour each number shows
  int colourCount = 0;                  // 16 in mode 12h, 256 in mode 13h
};

// Thrown by a host to end the run: the window was closed, a script ran out or was bad.
struct Stop {
  int exitStatus = 0;
  std::string reason;
};

// A real or virtual outside world: its time, input, display and sound, and nothing else. A host
// keeps no machine time: the machine's clock follows the host's paced time, and the session
// layer has an interface of its own (host/session_hooks.h), which the machine calls.
class Host {
 public:
  virtual ~Host() = default;

  // Seconds of the time the machine follows since the host started: real time, less any time it
  // stood paused and more while it runs fast; moves forward only. A host that does not follow
  // real time jumps it to each moment it is asked to sleep to.
  virtual double pacedSeconds() = 0;

  // Whether real time runs by itself: false for a host without an outside world, where nothing
  // can end an endless sleep.
  virtual bool followsRealTime() const { return true; }

  // Returns once paced time reaches `untilSeconds` or input has arrived, whichever is first; it
  // may return earlier (it is asked again) or, while nothing needs the exact moment, later.
  virtual void sleepUntil(double untilSeconds, Wait why) = 0;

  // Moves the input gathered so far into `into` (which is cleared first).
  virtual void takeInput(Input& into) = 0;

  // Hands a changed screen to the display.
  virtual void present(const Frame& frame) = 0;

  // Queues sample bytes (8-bit unsigned, interleaved left/right when stereo) for playing.
  virtual void queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) = 0;

  // The card's speaker went on or off: one sound begins or ends.
  virtual void speaker(bool on) { (void)on; }

  // The program ended with `message`: keep the last screen until the user dismisses it.
  virtual void holdLastScreen(std::string_view message) { (void)message; }
};

}  // namespace host
