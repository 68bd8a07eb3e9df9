// CPU of the window during the intro on a Wayland desktop without a GPU (weston's x11 backend,
// drawn by pixman, in an Xvfb of its own) beside the same program straight on an Xvfb, all at once.
//
//   build/bench/bench_wayland_window [--before OTHER_KOPFLOS] [KOPFLOS OPTIONS]
//
// prints, for each run, the program's CPU, its weston's and its Xvfb's over the intro as shares
// of one core, its threads, and the GL libraries it has mapped; with --before, OTHER_KOPFLOS
// runs the same two ways in the same run. Needs Xvfb and weston (scripts/install-deps.sh
// --bench). Unless SDL_AUDIODRIVER is set the sound goes to SDL's disk driver, into /dev/null.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/window_run.h"
#include "testkit/child_process.h"
#include "testkit/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::cpuSeconds;

// One program on its own Xvfb, on weston there when `wayland`.
struct Run {
  std::string label;
  std::unique_ptr<testing_support::VirtualDisplay> server;
  std::unique_ptr<testing_support::ChildProcess> weston;
  std::unique_ptr<testing_support::ChildProcess> program;
  fs::path runtimeDirectory;
  Clock::time_point start;
};

// The pid of `process`, 0 when there is none.
pid_t pidOf(const std::unique_ptr<testing_support::ChildProcess>& process) {
  return process ? process->id() : 0;
}

// The GL and Mesa libraries `pid` has mapped, or "none".
std::string glLibraries(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string found;
  for (std::string line; std::getline(maps, line);) {
    const size_t slash = line.rfind('/');
    if (slash == std::string::npos) continue;
    const std::string name = line.substr(slash + 1);
    const bool gl = name.starts_with("libGL") || name.starts_with("libEGL") ||
                    name.find("_dri.so") != std::string::npos || name.starts_with("libLLVM");
    if (gl && found.find(name) == std::string::npos) found += (found.empty() ? "" : " ") + name;
  }
  return found.empty() ? "none" : found;
}

// Starts weston's x11 backend on the run's Xvfb and waits up to ten seconds for its socket.
bool startWeston(Run& run, int number) {
  run.runtimeDirectory =
      fs::temp_directory_path() /
      ("kopflos-bench-wayland-" + std::to_string(getpid()) + "-" + std::to_string(number));
  fs::create_directories(run.runtimeDirectory);
  chmod(run.runtimeDirectory.c_str(), 0700);
  run.weston = std::make_unique<testing_support::ChildProcess>(
      std::vector<std::string>{"weston", "--backend=x11-backend.so", "--socket=wayland-bench",
                               "--width=1280", "--height=1024", "--use-pixman", "--idle-time=0",
                               "--no-config"},
      testing_support::loggedTo(
          {"DISPLAY=" + run.server->name(), "XDG_RUNTIME_DIR=" + run.runtimeDirectory.string()},
          "/dev/null"));
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline && !run.weston->ended()) {
    if (fs::exists(run.runtimeDirectory / "wayland-bench")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Starts `binary` on an Xvfb of its own, through weston when `wayland`; nullptr when it failed.
std::unique_ptr<Run> start(const std::string& label, const std::string& binary, bool wayland,
                           const std::vector<std::string>& options, int number) {
  auto run = std::make_unique<Run>();
  run->label = label;
  run->server =
      testing_support::startVirtualDisplay(wayland ? "1280x1024x24" : "1280x960x24", "/dev/null");
  if (!run->server || (wayland && !startWeston(*run, number))) {
    std::fprintf(stderr, "wayland window: %s: %s did not start\n", label.c_str(),
                 run->server ? "weston" : "Xvfb");
    return nullptr;
  }
  std::vector<std::string> arguments{binary};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<std::string> environment{"DISPLAY=" + run->server->name()};
  if (wayland) {
    environment.push_back("WAYLAND_DISPLAY=" + (run->runtimeDirectory / "wayland-bench").string());
    environment.push_back("SDL_VIDEODRIVER=wayland");
  } else {
    environment.push_back("SDL_VIDEODRIVER=x11");
  }
  run->start = Clock::now();
  run->program = std::make_unique<testing_support::ChildProcess>(
      arguments, testing_support::loggedTo(environment, "/dev/null"));
  return run;
}

// The CPU seconds of a run's program, weston and Xvfb so far.
struct RunCpu {
  double program = 0;
  double weston = 0;
  double xvfb = 0;
};

RunCpu cpuOf(const Run& run) {
  return {cpuSeconds(pidOf(run.program)), run.weston ? cpuSeconds(pidOf(run.weston)) : 0.0,
          cpuSeconds(run.server->pid())};
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("SDL_AUDIODRIVER")) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
  }
  std::vector<std::string> options(argv + 1, argv + argc);
  std::string before;
  if (options.size() >= 2 && options[0] == "--before") {
    before = options[1];
    options.erase(options.begin(), options.begin() + 2);
  }
  std::vector<std::pair<std::string, std::string>> programs;  // label, binary
  if (!before.empty()) programs.emplace_back("before", before);
  programs.emplace_back("after", KOPFLOS_BINARY);
  std::vector<std::unique_ptr<Run>> runs;
  for (const auto& [label, binary] : programs) {
    for (const bool wayland : {false, true}) {
      runs.push_back(start(label + (wayland ? ", Wayland" : ", X11"), binary, wayland, options,
                           static_cast<int>(runs.size())));
      if (!runs.back()) return 1;
    }
  }
  const double span = bench::introToSeconds - bench::introFromSeconds;
  std::vector<RunCpu> from(runs.size());
  for (size_t at = 0; at < runs.size(); ++at) {
    bench::sleepUntil(runs[at]->start, bench::introFromSeconds);
    from[at] = cpuOf(*runs[at]);
  }
  for (size_t at = 0; at < runs.size(); ++at) {
    bench::sleepUntil(runs[at]->start, bench::introToSeconds);
    const Run& run = *runs[at];
    const RunCpu to = cpuOf(run);
    const pid_t program = pidOf(run.program);
    if (run.program->ended()) {
      std::printf("%s: the program ended during the intro\n", run.label.c_str());
      continue;
    }
    const double programPercent = 100.0 * (to.program - from[at].program) / span;
    const double westonPercent = 100.0 * (to.weston - from[at].weston) / span;
    const double xvfbPercent = 100.0 * (to.xvfb - from[at].xvfb) / span;
    std::printf(
        "%s: intro %.0f s to %.0f s: program %.1f%%, weston %.1f%%, Xvfb %.1f%%, together "
        "%.1f%% of one core; %s threads, GL libraries: %s\n",
        run.label.c_str(), bench::introFromSeconds, bench::introToSeconds, programPercent,
        westonPercent, xvfbPercent, programPercent + westonPercent + xvfbPercent,
        bench::statusField(program, "Threads").c_str(), glLibraries(program).c_str());
  }
  std::vector<fs::path> runtimeDirectories;
  for (const auto& run : runs) runtimeDirectories.push_back(run->runtimeDirectory);
  // The programs end first, then their westons and X servers, and then their folders go.
  runs.clear();
  for (const fs::path& directory : runtimeDirectories) {
    std::error_code ignored;
    if (!directory.empty()) fs::remove_all(directory, ignored);
  }
  return 0;
}
