// The one interface between the emulated PC and the operating system it runs on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// How far a wait that asks for a moment already past moves the clock on, so that a loop of
// polls always gets somewhere; every host moves its clock the same way.
inline constexpr double pollStepSeconds = 10e-6;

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

// A real or virtual outside world: time, input, display and sound.
class Host {
 public:
  virtual ~Host() = default;

  // Seconds since the host started; moves forward only.
  virtual double now() = 0;

  // Returns once `untilSeconds` (host time) is reached or input has arrived, whichever is first.
  virtual void wait(double untilSeconds, Wait why) = 0;

  // Moves the input gathered so far into `into` (which is cleared first).
  virtual void takeInput(Input& into) = 0;

  // Hands a changed screen to the display.
  virtual void present(const Frame& frame) = 0;

  // Queues sample bytes (8-bit unsigned, interleaved left/right when stereo) for playing.
  virtual void queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) = 0;

  // How many of the bytes queued so far have been played.
  virtual uint64_t audioBytesPlayed() = 0;

  // The card's speaker went on or off: one sound begins or ends.
  virtual void speaker(bool on) { (void)on; }

  // The program printed `cp437Text` at (row, column) in `colour`.
  virtual void textPrinted(int row, int column, int colour, std::string_view cp437Text) {
    (void)row, (void)column, (void)colour, (void)cp437Text;
  }

  // The program ended with `message`: keep the last screen until the user dismisses it.
  virtual void holdLastScreen(std::string_view message) { (void)message; }
};

}  // namespace host
