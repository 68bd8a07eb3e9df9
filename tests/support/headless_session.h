// A session over a headless host, waited on through the machine's clock, for tests of the
// script player and the captures.
#pragma once

#include <memory>

#include "host/jumping_host.h"
#include "session/session.h"
#include "support/clocked_host.h"

namespace testing_support {

// A session over a headless host of its own, with the machine's one clock over both.
class HeadlessSession : public Clocked<session::Session> {
 public:
  // Opens the files `settings` names, as a headless run does.
  explicit HeadlessSession(const session::SessionSettings& settings)
      : Clocked(settings,
                [] { return std::unique_ptr<host::Host>(std::make_unique<host::JumpingHost>()); }) {
  }
};

}  // namespace testing_support
