// The host that runs the program in a web page: its canvas, its sound and its keyboard.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "host/host.h"
#include "host/pacing.h"
#include "host/session_hooks.h"
#include "host/web/page.h"

namespace host {

// A Host on the page that loaded the program: waits give the page control (the program's
// stack is put aside meanwhile), so the program runs in real time as it would on a PC.
class WebHost : public Host, public MachineTimeWatch {
 public:
  WebHost();

  // Seconds of the page's clock since the host was made, eight times as fast while the page
  // asks for fast forward.
  double pacedSeconds() override;
  // Gives the page control until `untilSeconds` or a key event.
  void sleepUntil(double untilSeconds, Wait why) override;
  // Hands over the key events the page has seen, giving the page control now and then.
  void takeInput(Input& into) override;
  // Shows `frame` on the canvas.
  void present(const Frame& frame) override;
  // Hands the bytes to the page's sound.
  void queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) override;
  // Tells the page's sound that a sound begins or ends.
  void speaker(bool on) override;
  // Keeps the last screen until a key is pressed.
  void holdLastScreen(std::string_view message) override;

  // How long a release `whenTaken` keeps its key down at most, in the machine's time. The
  // chooser tests each of its three reads for a key of its own and the replay question each of
  // its four; a prompt that has waited a quarter of a second waits 20 ms a read, so the
  // keyboard's repeats (half a second after the press, then 10.9 a second) come five reads apart:
  // each meets the next of the question's reads and the next but one of the chooser's. The
  // first repeat and three more meet every read; the hold lasts to halfway past a fifth.
  static constexpr double takenHoldSeconds = 0.5 + 4.5 / 10.9;

  // Notes the machine's time as a wait begins.
  void waitBegins(double nowSeconds) override { machineSeconds_ = nowSeconds; }
  // Notes the moment a press got, for a release that waits until the key is taken.
  void keyStamped(const KeyEvent& event, double atSeconds) override;

 private:
  // A key held down: what pairs its release with its press, and the word it typed.
  struct HeldKey {
    int keyId = 0;
    uint16_t biosWord = 0;
  };

  // Takes the page's keyboard events; returns whether one of them is for the program.
  bool takePageEvents();
  // Acts on one event; returns whether it is for the program.
  bool handle(const web::PageEvent& event);
  // Every held key goes up, as the page lost the keyboard.
  void releaseHeldKeys();
  // Lets go of the keys whose release waits, once the program has shown a frame since their
  // press (it answered) or they have been down `takenHoldSeconds`; returns whether any went up.
  bool releaseTakenKeys();

  // A press whose release may wait: its moment once stamped, and whether a frame came since.
  struct Press {
    double atSeconds = -1;  // not stamped yet
    bool answered = false;
  };
  double startSeconds_ = 0;
  PacedClock pacing_;  // fast forward as the page asks for it, and the paced time
  double lastYieldSeconds_ = 0;
  double audioEndsSeconds_ = 0;  // real time the sound queued so far has played
  std::vector<KeyEvent> due_;
  std::unordered_map<std::string, HeldKey> heldKeys_;  // by the key's place on the keyboard
  std::unordered_map<std::string, int> keyIds_;        // one id for each place, given as met
  std::unordered_map<int, Press> presses_;             // by key id, while the key is held
  std::unordered_map<std::string, KeyEvent> waitingReleases_;  // by place, until taken
  double machineSeconds_ = 0;  // the machine's time at the last wait
};

}  // namespace host
