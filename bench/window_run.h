// What the window benchmarks share: the moments of a run they measure and a process's CPU time.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace bench {

using Clock = std::chrono::steady_clock;

// The intro is measured from here to here, in seconds after the start.
inline constexpr double introFromSeconds = 2;
inline constexpr double introToSeconds = 10;
// The program's own timings bring it to the chooser by then: intro 16 s, title song 13.4 s, 3 s.
inline constexpr double chooserFromSeconds = 36;

// User plus system CPU seconds the process has used so far.
inline double cpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name, which may hold spaces: state is field 3, utime 14, stime 15.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number >= 14) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Sleeps until `seconds` after `start`.
inline void sleepUntil(Clock::time_point start, double seconds) {
  std::this_thread::sleep_until(
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

}  // namespace bench
