// The web host: the page's clock, key events, canvas and sound.
#include "host/web/web_host.h"

#include <algorithm>
#include <cmath>

#include "host/web/page_canvas.h"
#include "host/web/web_keys.h"

namespace host {

WebHost::WebHost() : startSeconds_(web::pageSeconds()) {}

void WebHost::sleepUntil(double untilSeconds, Wait why) {
  if (takePageEvents()) return;
  const double remainingSeconds = untilSeconds - realSeconds();
  if (!(remainingSeconds > 0)) return;
  // Each wake of the page costs the browser more than the program's work between two key
  // reads, so a wait for a key sleeps at least a while unless a key comes; the machine's clock
  // then catches up with the reads that follow, which find the time already past. A wait on
  // the clock sleeps at least until the next frame may be shown, since what the program does
  // before then is seen only then. While a held key repeats or the card plays, the device's
  // next moment is kept to exactly.
  const bool quiet = heldKeys_.empty() && realSeconds() >= audioEndsSeconds_;
  double shortestSleepSeconds = 0;
  if (quiet && why == Wait::input) shortestSleepSeconds = shortestKeySleepSeconds;
  if (quiet && why == Wait::clock) shortestSleepSeconds = shortestClockSleepSeconds;
  const double sleepSeconds = std::max(remainingSeconds, shortestSleepSeconds);
  web::sleepOnPage(std::min(sleepSeconds, 1.0));
  lastYieldSeconds_ = realSeconds();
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
    due_.push_back(
        KeyEvent{.down = false, .keyId = held->second.keyId, .biosWord = held->second.biosWord});
    heldKeys_.erase(held);
    return true;
  }
  // The emulated keyboard makes its own repeats from how long a key is held.
  if (heldKeys_.contains(event.code)) return false;
  const auto word = web::biosWordForPageKey(
      web::PageKey{.key = event.key, .code = event.code, .ctrl = event.ctrl, .alt = event.alt});
  if (!word) return false;
  const auto [id, added] = keyIds_.try_emplace(event.code, static_cast<int>(keyIds_.size()) + 1);
  (void)added;
  heldKeys_[event.code] = HeldKey{.keyId = id->second, .biosWord = *word};
  due_.push_back(KeyEvent{.down = true, .keyId = id->second, .biosWord = *word});
  return true;
}

void WebHost::releaseHeldKeys() {
  for (const auto& [code, held] : heldKeys_) {
    due_.push_back(KeyEvent{.down = false, .keyId = held.keyId, .biosWord = held.biosWord});
  }
  heldKeys_.clear();
}

void WebHost::takeInput(Input& into) {
  takePageEvents();
  // A run that never needs to sleep still gives the page control now and then.
  if (realSeconds() - lastYieldSeconds_ >= yieldIntervalSeconds) {
    web::sleepOnPage(0);
    lastYieldSeconds_ = realSeconds();
    takePageEvents();
  }
  into = Input{};
  into.keys = std::move(due_);
  due_.clear();
}

void WebHost::present(const Frame& frame) {
  web::drawPixelsOnPage(frame.pixels, frame.paletteRgb, frame.width, frame.height);
}

void WebHost::queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) {
  const double bytesPerSecond = static_cast<double>(rateHz) * std::max(channelCount, 1);
  if (bytesPerSecond > 0) {
    audioEndsSeconds_ = std::max(audioEndsSeconds_, realSeconds()) +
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
