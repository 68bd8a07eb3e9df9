// A host with the machine's clock over it, for tests that drive a host as the machine does.
#pragma once

#include "host/host.h"
#include "machine/virtual_clock.h"

namespace testing_support {

// `HostType` made with its own arguments, waited on through the machine's one clock.
template <class HostType>
class Clocked : public HostType {
 public:
  using HostType::HostType;

  // The machine's time.
  double now() const { return clock_.now(); }
  // A wait of the machine, as a keyboard read or a poll makes it, paced as `pacing` says.
  void wait(double untilSeconds, host::Wait why, machine::Pacing pacing = machine::Pacing::exact) {
    clock_.wait(untilSeconds, why, pacing);
  }
  // The key events whose moment the waits have reached, as the machine takes them.
  void takeDue(host::Input& into) { clock_.takeDue(into); }

 private:
  machine::VirtualClock clock_{*this};
};

}  // namespace testing_support
