// What the real kopflos window costs: CPU during the intro, memory and threads at the chooser,
// CPU while waiting at the chooser and in the play loop.
//
// Run it under a display, for example
//   xvfb-run -a -s "-screen 0 1280x960x24" build/bench/bench_sdl_window_cost [KOPFLOS OPTIONS]
// It needs xdotool on the PATH to start a game for the play-loop figure (apt-get install -y
// xdotool); without it that figure is skipped. Unless SDL_AUDIODRIVER is set it plays into SDL's
// disk audio driver, so no sound device is needed. The program's own timings bring it to the
// chooser: intro 16 s, title song 13.4 s, then 3 s.
//
// To weigh two builds against each other, each on an Xvfb of its own:
//   build/bench/bench_sdl_window_cost --compare BEFORE AFTER [KOPFLOS OPTIONS]
// prints the CPU of each program and of its Xvfb over the intro, their memory in the intro and at
// the chooser, and the ratio of AFTER's CPU (program + Xvfb) to BEFORE's.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/window_run.h"
#include "testkit/child_process.h"
#include "testkit/virtual_display.h"

namespace {

using bench::chooserFromSeconds;
using bench::Clock;
using bench::cpuSeconds;
using bench::introFromSeconds;
using bench::introToSeconds;
using bench::sleepUntil;
using bench::statusField;

constexpr double idleSeconds = 10;
constexpr double holdKeySeconds = 2.5;  // the chooser's key tests take turns: repeats meet "1"
constexpr double playSettleSeconds = 3;

// The GL and Mesa libraries the process has mapped, or "none".
std::string glLibraries(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::vector<std::string> found;
  for (std::string line; std::getline(maps, line);) {
    const size_t slash = line.rfind('/');
    if (slash == std::string::npos) continue;
    const std::string name = line.substr(slash + 1);
    const bool gl = name.rfind("libGL", 0) == 0 || name.rfind("libEGL", 0) == 0 ||
                    name.find("_dri.so") != std::string::npos || name.rfind("libLLVM", 0) == 0 ||
                    name.rfind("libgallium", 0) == 0;
    bool known = false;
    for (const std::string& seen : found) known = known || seen == name;
    if (gl && !known) found.push_back(name);
  }
  if (found.empty()) return "none";
  std::string list;
  for (const std::string& name : found) list += (list.empty() ? "" : " ") + name;
  return list;
}

// CPU share of one core the process used from `fromSeconds` to `toSeconds` after `start`.
double cpuPercent(pid_t pid, Clock::time_point start, double fromSeconds, double toSeconds) {
  sleepUntil(start, fromSeconds);
  const double before = cpuSeconds(pid);
  sleepUntil(start, toSeconds);
  return 100.0 * (cpuSeconds(pid) - before) / (toSeconds - fromSeconds);
}

bool haveXdotool() {
  return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

// The screen every compared program's Xvfb has: the default window fills it at 1280x960.
constexpr const char* compareScreen = "1280x960x24";

// One program on its own Xvfb, started at `start`.
struct XvfbRun {
  std::string binary;
  std::unique_ptr<testing_support::VirtualDisplay> server;
  std::unique_ptr<testing_support::ChildProcess> process;
  pid_t program = 0;
  pid_t xvfb = 0;
  Clock::time_point start;
};

// Starts `binary` with `options` on an Xvfb of its own; its pids stay 0 when either failed.
std::unique_ptr<XvfbRun> startUnderXvfb(const std::string& binary,
                                        const std::vector<std::string>& options) {
  auto run = std::make_unique<XvfbRun>();
  run->binary = binary;
  run->start = Clock::now();
  run->server = testing_support::startVirtualDisplay(compareScreen, "/dev/null");
  if (!run->server) return run;
  std::vector<std::string> arguments{binary};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<std::string> environment{"DISPLAY=" + run->server->name()};
  for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE"}) {
    if (const char* value = std::getenv(name))
      environment.push_back(std::string(name) + "=" + value);
  }
  run->process = std::make_unique<testing_support::ChildProcess>(
      arguments, testing_support::loggedTo(environment, "/dev/null"));
  run->xvfb = run->server->pid();
  run->program = run->process->id();
  return run;
}

// The CPU seconds of a run's program and its Xvfb so far.
struct RunCpu {
  double program = 0;
  double xvfb = 0;
};

RunCpu cpuOf(const XvfbRun& run) {
  return {cpuSeconds(run.program), cpuSeconds(run.xvfb)};
}

// Runs `before` and `after` side by side, each in its own Xvfb, and prints what each costs.
int compare(const std::string& before, const std::string& after,
            const std::vector<std::string>& options) {
  std::vector<std::unique_ptr<XvfbRun>> runs;
  runs.push_back(startUnderXvfb(before, options));
  runs.push_back(startUnderXvfb(after, options));
  for (const auto& run : runs) {
    if (run->program == 0 || run->xvfb == 0) {
      std::fprintf(stderr, "sdl window cost: %s did not start on an Xvfb of its own\n",
                   run->binary.c_str());
      return 1;
    }
  }
  const double span = introToSeconds - introFromSeconds;
  std::vector<RunCpu> from(runs.size());
  std::vector<RunCpu> to(runs.size());
  std::vector<std::string> introRss(runs.size());
  for (size_t at = 0; at < runs.size(); ++at) {
    sleepUntil(runs[at]->start, introFromSeconds);
    from[at] = cpuOf(*runs[at]);
  }
  for (size_t at = 0; at < runs.size(); ++at) {
    sleepUntil(runs[at]->start, introToSeconds);
    to[at] = cpuOf(*runs[at]);
    introRss[at] = statusField(runs[at]->program, "VmRSS");
  }
  std::vector<double> totals(runs.size());
  for (size_t at = 0; at < runs.size(); ++at) {
    const double program = 100.0 * (to[at].program - from[at].program) / span;
    const double xvfb = 100.0 * (to[at].xvfb - from[at].xvfb) / span;
    totals[at] = program + xvfb;
    std::printf(
        "%s %s: intro %.0f s to %.0f s: program %.1f%%, its Xvfb %.1f%%, together %.1f%% of one "
        "core; RSS %s\n",
        at == 0 ? "before" : "after", runs[at]->binary.c_str(), introFromSeconds, introToSeconds,
        program, xvfb, totals[at], introRss[at].c_str());
  }
  for (size_t at = 0; at < runs.size(); ++at) {
    sleepUntil(runs[at]->start, chooserFromSeconds);
    std::printf("%s: chooser, at %.0f s: RSS %s (peak %s), GL libraries mapped: %s\n",
                at == 0 ? "before" : "after", chooserFromSeconds,
                statusField(runs[at]->program, "VmRSS").c_str(),
                statusField(runs[at]->program, "VmHWM").c_str(),
                glLibraries(runs[at]->program).c_str());
  }
  if (totals[0] > 0) {
    std::printf("after / before, program + Xvfb over the intro: %.2f\n", totals[1] / totals[0]);
  }
  // The runs end their programs, then their X servers, as they go out of scope.
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("SDL_AUDIODRIVER")) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
  }
  if (argc >= 4 && std::strcmp(argv[1], "--compare") == 0) {
    return compare(argv[2], argv[3], std::vector<std::string>(argv + 4, argv + argc));
  }
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "sdl window cost: no DISPLAY; run it under xvfb-run or on a desktop\n");
    return 1;
  }
  std::vector<std::string> arguments{KOPFLOS_BINARY};
  for (int at = 1; at < argc; ++at) arguments.emplace_back(argv[at]);

  const Clock::time_point start = Clock::now();
  // The game's messages go where the bench's own go, between its figures.
  testing_support::ChildOptions sharedStreams;
  sharedStreams.inheritStreams = true;
  testing_support::ChildProcess game(arguments, sharedStreams);
  if (!game.started()) return 1;
  const pid_t pid = game.id();
  std::string options;
  for (size_t at = 1; at < arguments.size(); ++at) options += " " + arguments[at];
  std::printf("kopflos%s, DISPLAY=%s, SDL_RENDER_DRIVER=%s\n", options.c_str(),
              std::getenv("DISPLAY"),
              std::getenv("SDL_RENDER_DRIVER") ? std::getenv("SDL_RENDER_DRIVER") : "(unset)");

  const double intro = cpuPercent(pid, start, introFromSeconds, introToSeconds);
  if (game.ended()) {
    std::fprintf(stderr, "sdl window cost: kopflos ended during the intro\n");
    return 1;
  }
  std::printf("intro, %.0f s to %.0f s: CPU %.1f%% of one core; RSS %s, %s threads\n",
              introFromSeconds, introToSeconds, intro, statusField(pid, "VmRSS").c_str(),
              statusField(pid, "Threads").c_str());
  sleepUntil(start, chooserFromSeconds);
  std::printf("chooser, at %.0f s: RSS %s (peak %s), %s threads, GL libraries mapped: %s\n",
              chooserFromSeconds, statusField(pid, "VmRSS").c_str(),
              statusField(pid, "VmHWM").c_str(), statusField(pid, "Threads").c_str(),
              glLibraries(pid).c_str());
  const double chooser =
      cpuPercent(pid, start, chooserFromSeconds, chooserFromSeconds + idleSeconds);
  std::printf("chooser, waiting %.0f s: CPU %.2f%% of one core\n", idleSeconds, chooser);

  if (!haveXdotool()) {
    std::printf("play loop: skipped (needs xdotool)\n");
  } else {
    const double keyAt = chooserFromSeconds + idleSeconds;
    std::system("xdotool keydown 1");
    sleepUntil(start, keyAt + holdKeySeconds);
    std::system("xdotool keyup 1");
    const double from = keyAt + holdKeySeconds + playSettleSeconds;
    const double play = cpuPercent(pid, start, from, from + idleSeconds);
    std::printf(
        "play loop, waiting %.0f s after holding 1 for %.1f s: CPU %.2f%% of one core; "
        "RSS %s, %s threads\n",
        idleSeconds, holdKeySeconds, play, statusField(pid, "VmRSS").c_str(),
        statusField(pid, "Threads").c_str());
  }
  game.stop();
  return 0;
}
