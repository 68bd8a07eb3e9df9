// CPU cost of the SDL host while the program waits for a key, in the chooser and in the play
// loop, without and with a gamepad plugged in (SDL's virtual one); run it under xvfb-run or on a
// desktop: prints the CPU time as a share of one core.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "game/main_program.h"
#include "game/play_loop.h"
#include "host/forwarding_host.h"
#include "host/sdl/sdl_host.h"
#include "host/session_hooks.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "platform/program_end.h"
#include "screens/menu.h"

namespace {

// User plus system CPU seconds this process has used so far.
double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The SDL host and the machine's hooks, ending the run once the measured time is up.
class TimedSdlHost : public host::ForwardingHost, public host::SessionHooks {
 public:
  // The measurement starts a second in, once the screen is drawn and the program only waits.
  TimedSdlHost(host::Host& inner, double durationSeconds)
      : ForwardingHost(inner),
        measureFromSeconds_(inner.pacedSeconds() + 1.0),
        endSeconds_(measureFromSeconds_ + durationSeconds) {}
  host::WaitPlan planWait(double machineSeconds, double untilSeconds, host::Wait why) override {
    const double nowSeconds = pacedSeconds();
    if (!measuring && nowSeconds >= measureFromSeconds_) {
      measuring = true;
      cpuAtStart = cpuSeconds();
      wallAtStart = nowSeconds;
    }
    if (measuring) ++waits;
    if (nowSeconds >= endSeconds_) throw host::Stop{0, "time is up"};
    return SessionHooks::planWait(machineSeconds, untilSeconds, why);
  }
  long waits = 0;
  bool measuring = false;
  double cpuAtStart = 0;
  double wallAtStart = 0;

 private:
  double measureFromSeconds_;
  double endSeconds_;
};

void measure(host::Host& sdl, const char* what, double durationSeconds,
             const std::function<void()>& program) {
  TimedSdlHost timed(sdl, durationSeconds);
  machine::MachineConfig config;
  config.currentDirectory = KOPFLOS_DATA_DIR;
  machine::Machine machine(timed, timed, config);
  attachMachine(machine);
  try {
    program();
  } catch (const host::Stop&) {
  } catch (const ProgramEnd& end) {
    std::printf("%s: the program ended (%s)\n", what, end.message.c_str());
  }
  const double wallSeconds = sdl.pacedSeconds() - timed.wallAtStart;
  const double cpuUsedSeconds = cpuSeconds() - timed.cpuAtStart;
  detachMachine();
  std::printf("%s: %.1f s waiting for a key, %ld host waits, CPU %.2f s = %.2f%% of one core\n",
              what, wallSeconds, timed.waits, cpuUsedSeconds, 100.0 * cpuUsedSeconds / wallSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  const double durationSeconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  try {
    host::SdlHost sdl("kopflos idle benchmark");
    measure(sdl, "chooser", durationSeconds, [] { runMenu(); });
    measure(sdl, "play loop", durationSeconds, [] {
      setUpPlayScreen();
      playLoop();
    });
    const int pad = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (pad < 0) {
      std::printf("gamepad: none could be attached (%s)\n", SDL_GetError());
      return 0;
    }
    measure(sdl, "chooser, gamepad plugged in", durationSeconds, [] { runMenu(); });
    measure(sdl, "play loop, gamepad plugged in", durationSeconds, [] {
      setUpPlayScreen();
      playLoop();
    });
    const bool opened =
        SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(pad)) != nullptr;
    std::printf("gamepad opened by the host: %s\n", opened ? "yes" : "no");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sdl idle: %s\n", error.what());
    return 1;
  }
  return 0;
}
