// The web host: the page's clock, key events, canvas and sound.
#include "host/web/web_host.h"

#include <algorithm>
#include <cmath>

#include "host/web/page_canvas.h"
#include "host/web/web_keys.h"

namespace host {

WebHost::WebHost() : startSeconds_(web::pageSeconds()) {}

double WebHost::pacedSeconds() {
  // The page only says whether fast forward is on; it changes the rate from this moment.
  const double wallSeconds = web::pageSeconds() - startSeconds_;
  pacing_.take(web::pageFastForward() ? PaceEvent::fastForwardOn : PaceEvent::fastForwardOff,
               wallSeconds);
  return pacing_.pacedSeconds(wallSeconds);
}

void WebHost::sleepUntil(double untilSeconds, Wait why) {
  if (takePageEvents() || releaseTakenKeys()) return;
  const double remainingSeconds = untilSeconds - pacedSeconds();
  if (!(remainingSeconds > 0)) return;
  const PageSleepNeeds needs{.quiet = heldKeys_.empty() && pacedSeconds() >= audioEndsSeconds_,
                             .releaseWaiting = !waitingReleases_.empty()};
  // The page sleeps in its own time; a change of fast forward meanwhile wakes the program.
  web::sleepOnPage(pacing_.wallSecondsFor(pageSleepSecondsFor(why, remainingSeconds, needs)));
  lastYieldSeconds_ = pacedSeconds();
}

bool WebHost::takePageEvents() {
  bool forProgram = false;
  while (const auto event = web::nextPageEvent()) forProgram = handle(*event) || forProgram;
  return forProgram;
}

bool WebHost::handle(const web::PageEvent& event) {
  if (event.kind == web::PageEvent::Kind::focusLost) {
    const bool anyHeld = !heldKeys_.empty();
    releaseHeldKeys();
    return anyHeld;
  }
  if (event.kind == web::PageEvent::Kind::keyUp) {
    // A release pairs with its press whatever the modifiers are by now.
    const auto held = heldKeys_.find(event.code);
    if (held == heldKeys_.end()) return false;
    const KeyEvent up{
        .down = false, .keyId = held->second.keyId, .biosWord = held->second.biosWord};
    if (event.whenTaken) {
      waitingReleases_[event.code] = up;
      return releaseTakenKeys();
    }
    due_.push_back(up);
    presses_.erase(up.keyId);
    heldKeys_.erase(held);
    return true;
  }
  // The emulated keyboard makes its own repeats from how long a key is held; a key whose
  // release waits is still down, and stays so for the new press.
  if (heldKeys_.contains(event.code)) {
    waitingReleases_.erase(event.code);
    return false;
  }
  const auto word = web::biosWordForPageKey(
      web::PageKey{.key = event.key, .code = event.code, .ctrl = event.ctrl, .alt = event.alt});
  if (!word) return false;
  const auto [id, added] = keyIds_.try_emplace(event.code, static_cast<int>(keyIds_.size()) + 1);
  (void)added;
  heldKeys_[event.code] = HeldKey{.keyId = id->second, .biosWord = *word};
  presses_[id->second] = Press{};
  due_.push_back(KeyEvent{.down = true, .keyId = id->second, .biosWord = *word});
  return true;
}

void WebHost::releaseHeldKeys() {
  for (const auto& [code, held] : heldKeys_) {
    due_.push_back(KeyEvent{.down = false, .keyId = held.keyId, .biosWord = held.biosWord});
  }
  heldKeys_.clear();
  presses_.clear();
  waitingReleases_.clear();
}

bool WebHost::releaseTakenKeys() {
  bool released = false;
  for (auto waiting = waitingReleases_.begin(); waiting != waitingReleases_.end();) {
    const auto press = presses_.find(waiting->second.keyId);
    const bool taken = press == presses_.end() || press->second.answered ||
                       (press->second.atSeconds >= 0 &&
                        machineSeconds_ >= press->second.atSeconds + takenHoldSeconds);
    if (!taken) {
      ++waiting;
      continue;
    }
    due_.push_back(waiting->second);
    if (press != presses_.end()) presses_.erase(press);
    heldKeys_.erase(waiting->first);
    waiting = waitingReleases_.erase(waiting);
    released = true;
  }
  return released;
}

void WebHost::keyStamped(const KeyEvent& event, double atSeconds) {
  const auto press = presses_.find(event.keyId);
  if (event.down && press != presses_.end()) press->second = Press{.atSeconds = atSeconds};
}

void WebHost::takeInput(Input& into) {
  takePageEvents();
  releaseTakenKeys();
  // A run that never needs to sleep still gives the page control now and then.
  if (pacedSeconds() - lastYieldSeconds_ >= pageYieldIntervalSeconds) {
    web::sleepOnPage(0);
    lastYieldSeconds_ = pacedSeconds();
    takePageEvents();
  }
  into = Input{};
  into.keys = std::move(due_);
  due_.clear();
}

void WebHost::present(const Frame& frame) {
  web::drawPixelsOnPage(frame.pixels, frame.paletteRgb, frame.width, frame.height);
  // A frame after a press is the program's answer to it.
  for (auto& [keyId, press] : presses_) press.answered = press.answered || press.atSeconds >= 0;
}

void WebHost::queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) {
  const double bytesPerSecond = static_cast<double>(rateHz) * std::max(channelCount, 1);
  if (bytesPerSecond > 0) {
    audioEndsSeconds_ = std::max(audioEndsSeconds_, pacedSeconds()) +
                        static_cast<double>(bytes.size()) / bytesPerSecond;
  }
  web::queueOnPage(bytes, rateHz, channelCount);
}

void WebHost::speaker(bool on) {
  web::speakerOnPage(on);
}

void WebHost::holdLastScreen(std::string_view message) {
  (void)message;  // the program has shown it on the screen already
  // Keys typed before the program ended do not dismiss the screen; only a fresh press does.
  takePageEvents();
  for (;;) {
    web::sleepOnPage(1.0);
    while (const auto event = web::nextPageEvent()) {
      if (event->kind == web::PageEvent::Kind::keyDown) return;
    }
  }
}

}  // namespace host
