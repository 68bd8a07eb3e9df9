// The host that runs the program in a web page: its canvas, its sound and its keyboard.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "host/host.h"
#include "host/pacing.h"
#include "host/web/page.h"

namespace host {

// A Host on the page that loaded the program: waits give the page control (the program's
// stack is put aside meanwhile), so the program runs in real time as it would on a PC.
class WebHost : public Host {
 public:
  WebHost();

  // Seconds of the page's clock since the host was made, eight times as fast while the page
  // asks for fast forward.
  double pacedSeconds() override;
  // Gives the page control until `untilSeconds` or a key event.
  void sleepUntil(double untilSeconds, Wait why) override;
  // Hands over the key events the page has seen, giving the page control now and then; a
  // press's hold is counted from here.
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

  // The same hold on the page's clock, counted from the moment takeInput handed the press over.
  // The machine stamps a key it takes from then to a frame's lead and a grid step later (its
  // time may run up to frameLeadSeconds ahead of the page's), so the release, handed over this
  // long after the press, gets a moment no later than takenHoldSeconds after the press's, but
  // for the time until the next hand-over.
  static constexpr double takenHoldPageSeconds =
      takenHoldSeconds - frameLeadSeconds - keyGridSeconds;
  // Even a press stamped that much late and a release stamped at once still come after the
  // fifth repeat.
  static_assert(takenHoldPageSeconds - frameLeadSeconds - keyGridSeconds > 0.5 + 4.0 / 10.9);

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
  // press was handed over (it answered) or they have been down `takenHoldPageSeconds`; returns
  // whether any went up.
  bool releaseTakenKeys();

  // A press whose release may wait: when it was handed over, and whether a frame came since.
  struct Press {
    double handedSeconds = -1;  // the page's clock at the hand-over; not handed over yet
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
};

}  // namespace host
