// Times whole headless sessions of kopflos: start to the play screen and out through Esc, and a
// session through the menu pages with shots; prints the median wall time of each.
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Session {
  const char* name;
  const char* script;
};

double runOnce(const fs::path& directory, const Session& session) {
  std::ofstream(directory / "script.txt") << session.script;
  const std::string command = std::string("'") + KOPFLOS_BINARY + "' --headless --data '" +
                              KOPFLOS_DATA_DIR + "' --script '" +
                              (directory / "script.txt").string() + "' >/dev/null 2>&1";
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s: kopflos exited with %d\n", session.name, WEXITSTATUS(status));
  }
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main() {
  const bench::TempFolder folder("session");
  const fs::path& directory = folder.path();
  const Session sessions[] = {
      {"start to play screen and out through Esc", "1 <esc> x y n"},
      {"story, controls, credits, two games, shots",
       "a 2 x y 3 1 <right> <space> <esc> j z 1 <left> <space> <space> <esc> x y n"},
  };
  constexpr int runs = 15;
  for (const Session& session : sessions) {
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) seconds.push_back(runOnce(directory, session));
    std::sort(seconds.begin(), seconds.end());
    std::printf("%-45s median %7.1f ms  (min %.1f, max %.1f, %d runs)\n", session.name,
                seconds[runs / 2] * 1000, seconds.front() * 1000, seconds.back() * 1000, runs);
  }
  // A thousand games in one run: the time a game takes stays the same however many came before.
  for (const int games : {10, 100, 1000}) {
    std::string script;
    for (int game = 1; game < games; ++game) script += "1 <space> <left> <esc> j x ";
    script += "1 <esc> x y n";
    const Session session{"games in a row", script.c_str()};
    const double seconds = runOnce(directory, session);
    std::printf("%4d games in one run: %7.1f ms, %.3f ms a game\n", games, seconds * 1000,
                seconds * 1000 / games);
  }
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  std::printf("peak memory of a headless run: %ld KiB\n", usage.ru_maxrss);
  return 0;
}
