// CPU cost of the SDL host while the program polls the keyboard with nothing typed (run it under
// xvfb-run or on a desktop): prints the CPU time used as a share of one core.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "host/sdl/sdl_host.h"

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

}  // namespace

int main(int argc, char** argv) {
  const double durationSeconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  try {
    host::SdlHost host("kopflos idle benchmark");
    host::Input input;
    long pollCount = 0;
    const double cpuAtStart = cpuSeconds();
    const double startSeconds = host.now();
    // The machine's keyboard poll: an empty read sleeps up to a millisecond, then looks again.
    while (host.now() - startSeconds < durationSeconds) {
      host.wait(host.now() + 0.001, host::Wait::input);
      host.takeInput(input);
      ++pollCount;
    }
    const double wallSeconds = host.now() - startSeconds;
    const double cpuUsedSeconds = cpuSeconds() - cpuAtStart;
    std::printf("sdl idle: %.1f s, %ld polls (%.0f a second), CPU %.2f s = %.1f%% of one core\n",
                wallSeconds, pollCount, static_cast<double>(pollCount) / wallSeconds,
                cpuUsedSeconds, 100.0 * cpuUsedSeconds / wallSeconds);
  } catch (const host::Stop& stop) {
    std::printf("sdl idle: stopped early (%s)\n", stop.reason.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sdl idle: %s\n", error.what());
    return 1;
  }
  return 0;
}
