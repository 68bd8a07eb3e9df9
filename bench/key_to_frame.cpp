// Measures, in a real SDL window (run under xvfb-run without a display), the processing from a
// cursor key reaching the host to the changed play screen being handed to the display.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/main_program.h"
#include "game/play_loop.h"
#include "host/forwarding_host.h"
#include "host/pc_keys.h"
#include "host/sdl/sdl_host.h"
#include "host/session_hooks.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "platform/program_end.h"

namespace {

using Clock = std::chrono::steady_clock;

// Passes everything to the SDL host, types a cursor key every 50 ms and times each key's frame.
class TimingHost : public host::ForwardingHost {
 public:
  explicit TimingHost(host::Host& inner) : ForwardingHost(inner) {}

  void takeInput(host::Input& into) override {
    ForwardingHost::takeInput(into);
    if (!pending_ && pacedSeconds() >= nextKeySeconds_) {
      if (latenciesMs.size() >= keyCount) throw host::Stop{0, "done"};
      const uint16_t key = (latenciesMs.size() / 8) % 2 == 0 ? host::keyRight : host::keyLeft;
      into.keys.push_back({true, 1000, key});
      into.keys.push_back({false, 1000, key});
      pending_ = true;
      keyAt_ = Clock::now();
    }
  }
  void present(const host::Frame& frame) override {
    const auto handedOver = Clock::now();
    ForwardingHost::present(frame);
    if (pending_) {
      auto ms = [&](Clock::time_point at) {
        return std::chrono::duration<double, std::milli>(at - keyAt_).count();
      };
      latenciesMs.push_back(ms(handedOver));
      withRenderMs.push_back(ms(Clock::now()));
      pending_ = false;
      nextKeySeconds_ = pacedSeconds() + 0.05;
    }
  }

  static constexpr size_t keyCount = 200;
  std::vector<double> latenciesMs;   // key to the frame handed to the display
  std::vector<double> withRenderMs;  // the same, including the host's drawing of it

 private:
  bool pending_ = false;
  Clock::time_point keyAt_;
  double nextKeySeconds_ = 0.5;
};

}  // namespace

int main() {
  host::SdlHost sdl("Kopflos key-to-frame benchmark");
  TimingHost timing(sdl);
  host::SessionHooks noHooks;
  machine::Machine machine(timing, noHooks, machine::MachineConfig{});
  attachMachine(machine);
  try {
    setUpPlayScreen();
    playLoop();
  } catch (const host::Stop&) {
  } catch (const ProgramEnd&) {
  }
  detachMachine();
  if (timing.latenciesMs.empty()) {
    std::puts("no frames were presented after a key");
    return 1;
  }
  auto report = [](const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%s, %zu keys: median %.3f ms, 99th %.3f ms, max %.3f ms\n", what, ms.size(),
                ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back());
  };
  report("key to changed frame handed to the display", timing.latenciesMs);
  report("key to frame drawn by the SDL host", timing.withRenderMs);
  return 0;
}
