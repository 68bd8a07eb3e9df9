// A do-nothing host and a machine attached to the platform, for tests of the platform operations.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "support/jumping_host.h"

// A host without an outside world that records the texts it is told of.
class FakeHost : public testing_support::JumpingHost {
 public:
  // One text the program printed, as the transcript gets it.
  struct PrintedText {
    int row = 0;
    int column = 0;
    int colour = 0;
    std::string text;
  };

  void present(const host::Frame&) override {}
  void queueAudio(std::span<const uint8_t>, int, int) override {}
  void textPrinted(int row, int column, int colour, std::string_view cp437Text) override {
    printed.push_back(PrintedText{row, column, colour, std::string(cp437Text)});
  }

  std::vector<PrintedText> printed;
};

// A freshly switched-on machine on a FakeHost, attached to the platform while the fixture lives.
struct AttachedMachine {
  AttachedMachine() { attachMachine(machine); }
  ~AttachedMachine() { detachMachine(); }
  AttachedMachine(const AttachedMachine&) = delete;
  AttachedMachine& operator=(const AttachedMachine&) = delete;

  FakeHost host;
  machine::Machine machine{host, host, machine::MachineConfig{}};
};
