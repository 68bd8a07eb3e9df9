// A host that passes every call on to another: the base of whatever wraps a host.
#pragma once

#include "host/host.h"

namespace host {

// Passes every call of input and output on to `inner`; a wrapper (the session's captures, a
// test's or a benchmark's watch) overrides what it adds to.
class ForwardingHost : public Host {
 public:
  // Wraps `inner`, which must outlive this.
  explicit ForwardingHost(Host& inner) : inner_(inner) {}

  double pacedSeconds() override { return inner_.pacedSeconds(); }
  bool followsRealTime() const override { return inner_.followsRealTime(); }
  void sleepUntil(double untilSeconds, Wait why) override { inner_.sleepUntil(untilSeconds, why); }
  void takeInput(Input& into) override { inner_.takeInput(into); }
  void present(const Frame& frame) override { inner_.present(frame); }
  void queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) override {
    inner_.queueAudio(bytes, rateHz, channelCount);
  }
  void speaker(bool on) override { inner_.speaker(on); }
  void holdLastScreen(std::string_view message) override { inner_.holdLastScreen(message); }

 protected:
  // The host wrapped.
  Host& inner() { return inner_; }

 private:
  Host& inner_;
};

}  // namespace host
