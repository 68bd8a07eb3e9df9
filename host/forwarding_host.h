// A host that passes every call on to another: the base of whatever wraps a host.
#pragma once

#include "host/host.h"

namespace host {

// Passes every call, the session hooks among them, on to `inner`; a wrapper overrides what it
// adds to.
class ForwardingHost : public Host {
 public:
  // Wraps `inner`, which must outlive this.
  explicit ForwardingHost(Host& inner) : inner_(inner) {}

  double realSeconds() override { return inner_.realSeconds(); }
  bool followsRealTime() const override { return inner_.followsRealTime(); }
  void sleepUntil(double untilSeconds, Wait why) override { inner_.sleepUntil(untilSeconds, why); }
  void takeInput(Input& into) override { inner_.takeInput(into); }
  void present(const Frame& frame) override { inner_.present(frame); }
  void queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) override {
    inner_.queueAudio(bytes, rateHz, channelCount);
  }
  void speaker(bool on) override { inner_.speaker(on); }
  void textPrinted(int row, int column, int colour, std::string_view cp437Text) override {
    inner_.textPrinted(row, column, colour, cp437Text);
  }
  void holdLastScreen(std::string_view message) override { inner_.holdLastScreen(message); }
  WaitPlan planWait(double nowSeconds, double untilSeconds, Wait why) override {
    return inner_.planWait(nowSeconds, untilSeconds, why);
  }
  void waitEnded(double nowSeconds, Wait why) override { inner_.waitEnded(nowSeconds, why); }
  double nextScheduledKeySeconds(double nowSeconds) override {
    return inner_.nextScheduledKeySeconds(nowSeconds);
  }
  void takeScheduledKeys(double nowSeconds, std::vector<KeyEvent>& into) override {
    inner_.takeScheduledKeys(nowSeconds, into);
  }
  bool liveKeysPlay() override { return inner_.liveKeysPlay(); }
  void liveKeyStamped(const KeyEvent& event, double atSeconds, int64_t steps) override {
    inner_.liveKeyStamped(event, atSeconds, steps);
  }

 protected:
  // The host wrapped.
  Host& inner() { return inner_; }

 private:
  Host& inner_;
};

}  // namespace host
