// Two kopflos binaries side by side, each in its own Xvfb, sound into SDL's disk audio driver:
// the intro's sleeps (context switches) per second and the chooser's CPU, process and X server.
// Run: build/bench/bench_sdl_pacing BEFORE_BINARY [AFTER_BINARY]; the after side defaults to the
// binary built with this bench.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/window_run.h"
#include "testkit/child_process.h"
#include "testkit/virtual_display.h"

namespace {

using bench::Clock;

constexpr double chooserToSeconds = bench::chooserFromSeconds + 10;

// Context switches of all the process's threads so far: each sleep makes one.
long contextSwitches(pid_t pid) {
  long total = 0;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.find("ctxt_switches:") != std::string::npos) {
        total += std::stol(line.substr(line.find(':') + 1));
      }
    }
  }
  return total;
}

// An Xvfb of its own and kopflos in it.
struct Side {
  const char* name = "";
  std::unique_ptr<testing_support::VirtualDisplay> server;
  std::unique_ptr<testing_support::ChildProcess> process;
  pid_t xvfb = -1;
  pid_t game = -1;
  double cpuFrom = 0;
  double xvfbCpuFrom = 0;
  long switchesFrom = 0;
};

// Starts the side's Xvfb and `binary` on it, sound into the disk driver; false without an Xvfb.
bool start(Side& side, const char* binary) {
  side.server = testing_support::startVirtualDisplay("1280x1024x24", "/dev/null");
  if (!side.server) return false;
  side.process = std::make_unique<testing_support::ChildProcess>(
      std::vector<std::string>{binary},
      testing_support::loggedTo(
          {"DISPLAY=" + side.server->name(), "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"},
          "/dev/null"));
  side.xvfb = side.server->pid();
  side.game = side.process->id();
  return side.game > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_sdl_pacing BEFORE_BINARY [AFTER_BINARY]\n");
    return 2;
  }
  const char* beforeBinary = argv[1];
  const char* afterBinary = argc > 2 ? argv[2] : KOPFLOS_BINARY;
  Side sides[2];
  sides[0].name = "before";
  sides[1].name = "after";
  const Clock::time_point startedAt = Clock::now();
  if (!start(sides[0], beforeBinary) || !start(sides[1], afterBinary)) {
    std::fprintf(stderr, "sdl pacing: cannot start Xvfb\n");
    return 1;
  }
  std::printf("before: %s\nafter:  %s\n", beforeBinary, afterBinary);

  bench::sleepUntil(startedAt, bench::introFromSeconds);
  for (Side& side : sides) side.switchesFrom = contextSwitches(side.game);
  bench::sleepUntil(startedAt, bench::introToSeconds);
  double introRate[2];
  for (int at = 0; at < 2; ++at) {
    introRate[at] = static_cast<double>(contextSwitches(sides[at].game) - sides[at].switchesFrom) /
                    (bench::introToSeconds - bench::introFromSeconds);
  }
  std::printf("intro %.0f-%.0f s, context switches per second: before %.0f, after %.0f (%.2fx)\n",
              bench::introFromSeconds, bench::introToSeconds, introRate[0], introRate[1],
              introRate[1] / introRate[0]);

  bench::sleepUntil(startedAt, bench::chooserFromSeconds);
  for (Side& side : sides) {
    side.cpuFrom = bench::cpuSeconds(side.game);
    side.xvfbCpuFrom = bench::cpuSeconds(side.xvfb);
    side.switchesFrom = contextSwitches(side.game);
  }
  bench::sleepUntil(startedAt, chooserToSeconds);
  const double span = chooserToSeconds - bench::chooserFromSeconds;
  double total[2];
  for (int at = 0; at < 2; ++at) {
    Side& side = sides[at];
    const double game = 100.0 * (bench::cpuSeconds(side.game) - side.cpuFrom) / span;
    const double xvfb = 100.0 * (bench::cpuSeconds(side.xvfb) - side.xvfbCpuFrom) / span;
    const double switches = static_cast<double>(contextSwitches(side.game) - side.switchesFrom);
    total[at] = game + xvfb;
    std::printf(
        "chooser %.0f-%.0f s, %-6s: process %.2f%% + Xvfb %.2f%% = %.2f%% of one core, "
        "%.0f context switches per second\n",
        bench::chooserFromSeconds, chooserToSeconds, side.name, game, xvfb, total[at],
        switches / span);
  }
  std::printf("chooser CPU after / before: %.2f\n", total[0] > 0 ? total[1] / total[0] : 0.0);
  // The sides end their programs, then their X servers, as they go out of scope.
  return 0;
}
