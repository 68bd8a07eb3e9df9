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

// A host whose clock moves a little at every look and that records the texts it is told of.
class FakeHost : public host::Host {
 public:
  // One text the program printed, as the transcript gets it.
  struct PrintedText {
    int row = 0;
    int column = 0;
    int colour = 0;
    std::string text;
  };

  double now() override { return nowSeconds += 0.001; }
  void wait(double untilSeconds, host::Wait) override {
    if (untilSeconds > nowSeconds) nowSeconds = untilSeconds;
  }
  void takeInput(host::Input& into) override { into = host::Input{}; }
  void present(const host::Frame&) override {}
  void queueAudio(std::span<const uint8_t>, int, int) override {}
  uint64_t audioBytesPlayed() override { return 0; }
  void textPrinted(int row, int column, int colour, std::string_view cp437Text) override {
    printed.push_back(PrintedText{row, column, colour, std::string(cp437Text)});
  }

  double nowSeconds = 0;
  std::vector<PrintedText> printed;
};

// A freshly switched-on machine on a FakeHost, attached to the platform while the fixture lives.
struct AttachedMachine {
  AttachedMachine() { attachMachine(machine); }
  ~AttachedMachine() { detachMachine(); }
  AttachedMachine(const AttachedMachine&) = delete;
  AttachedMachine& operator=(const AttachedMachine&) = delete;

  FakeHost host;
  machine::Machine machine{host, machine::MachineConfig{}};
};
