// A host with the machine's clock over it, for tests that drive a host as the machine does.
#pragma once

#include <type_traits>

#include "host/host.h"
#include "host/session_hooks.h"
#include "machine/virtual_clock.h"

namespace testing_support {

// `HostType` made with its own arguments, waited on through the machine's one clock; a host that
// answers the session's hooks as well (a session, a scripted test host) answers them here too.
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
  // The hooks the clock calls: the host's own where it has them, else ones that do nothing.
  host::SessionHooks& hooks() {
    if constexpr (std::is_base_of_v<host::SessionHooks, HostType>) {
      return *this;
    } else {
      return noHooks_;
    }
  }

  host::SessionHooks noHooks_;
  machine::VirtualClock clock_{*this, hooks()};
};

}  // namespace testing_support
