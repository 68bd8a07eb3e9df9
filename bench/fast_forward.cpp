// How soon fast forward brings the window to the chooser: kopflos in its own Xvfb with Tab held
// from the start, F12 pressed every 100 ms, and the first screenshot that is the chooser (as a
// headless run shows it at 40 s) timed from the program's start; then Esc ends the game, and the
// window's recording is replayed headless and the two transcripts are compared. At normal speed
// the intro takes 16.3 s and the title 16.1 s.
//
//   build/bench/bench_fast_forward [KOPFLOS]
//
// Needs Xvfb and xdotool on the PATH; sound goes to SDL's disk driver, into /dev/null.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testkit/child_process.h"
#include "testkit/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double giveUpSeconds = 40;
constexpr auto pressEvery = std::chrono::milliseconds(100);

// The whole of a file, or empty.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a command line to its end; returns its exit status.
int run(const std::string& command) {
  return std::system(command.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string binary = argc > 1 ? argv[1] : KOPFLOS_BINARY;
  const fs::path work =
      fs::temp_directory_path() / ("kopflos-fast-forward-" + std::to_string(getpid()));
  fs::create_directories(work / "home");
  // The chooser as the program draws it, from a headless run.
  {
    std::ofstream(work / "chooser.script") << "wait:40\nshot:chooser\n<esc>\n";
    run(binary + " --headless --script " + (work / "chooser.script").string() + " --shots " +
        work.string() + " >/dev/null 2>&1");
  }
  const std::string chooser = readAll(work / "chooser.png");
  if (chooser.empty()) {
    std::fprintf(stderr, "fast forward: no chooser shot from the headless run\n");
    return 1;
  }
  const testing_support::VirtualDisplay xvfb("1280x960x24", work / "xvfb.log");
  if (xvfb.name().empty()) {
    std::fprintf(stderr, "fast forward: cannot start Xvfb\n");
    return 1;
  }
  const std::string displayName = xvfb.name();
  setenv("DISPLAY", displayName.c_str(), 1);
  const Clock::time_point startedAt = Clock::now();
  testing_support::ChildProcess game(
      {binary, "--record", (work / "session.txt").string(), "--transcript",
       (work / "window-transcript.txt").string()},
      testing_support::loggedTo({"DISPLAY=" + displayName, "HOME=" + (work / "home").string(),
                                 "XDG_CONFIG_HOME=" + (work / "home" / ".config").string(),
                                 "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/null"},
                                work / "window.log"));
  // Tab goes down as soon as the window is there to take it.
  while (run("xdotool search --name '^Kopflos' >/dev/null 2>&1") != 0 &&
         Clock::now() - startedAt < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const double tabSeconds = std::chrono::duration<double>(Clock::now() - startedAt).count();
  run("xdotool keydown Tab");
  const fs::path shots = work / "home" / "Pictures" / "Kopflos";
  std::set<fs::path> seen;
  std::optional<double> chooserSeconds;
  while (!chooserSeconds && !game.ended()) {
    const Clock::time_point pressedAt = Clock::now();
    const double atSeconds = std::chrono::duration<double>(pressedAt - startedAt).count();
    if (atSeconds > giveUpSeconds) break;
    run("xdotool key F12");
    std::this_thread::sleep_for(pressEvery);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(shots, error)) {
      if (!seen.insert(entry.path()).second) continue;
      if (readAll(entry.path()) != chooser) continue;
      struct stat status {};
      if (stat(entry.path().c_str(), &status) != 0) continue;
      // The shot's own moment: its file is made when the key is taken.
      const double madeSeconds =
          std::chrono::duration<double>(std::chrono::seconds(status.st_mtim.tv_sec) +
                                        std::chrono::nanoseconds(status.st_mtim.tv_nsec) -
                                        std::chrono::system_clock::now().time_since_epoch())
              .count() +
          std::chrono::duration<double>(Clock::now() - startedAt).count();
      chooserSeconds = madeSeconds;
    }
  }
  run("xdotool keyup Tab");
  std::printf("Tab held from %.2f s; F12 shots taken: %zu\n", tabSeconds, seen.size());
  if (!chooserSeconds) {
    std::printf("the chooser was not reached within %.0f s\n", giveUpSeconds);
    return 1;
  }
  std::printf(
      "the chooser with fast forward: %.2f s of real time after the start (normal speed: "
      "intro 16.3 s + title 16.1 s)\n",
      *chooserSeconds);
  // Esc at the chooser ends the game; a key more lets its last screen go, and the recording
  // is written.
  run("xdotool key Escape");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  run("xdotool key space");
  for (int tries = 0; tries < 500 && !game.ended(); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  game.stop();
  run(binary + " --headless --script " + (work / "session.txt").string() + " --transcript " +
      (work / "replay-transcript.txt").string() + " >/dev/null 2>&1");
  const std::string window = readAll(work / "window-transcript.txt");
  const std::string replay = readAll(work / "replay-transcript.txt");
  std::printf("window transcript %zu bytes, its headless replay %zu bytes: %s\n", window.size(),
              replay.size(), !window.empty() && window == replay ? "the same" : "DIFFERENT");
  const bool same = !window.empty() && window == replay;
  if (same) {
    fs::remove_all(work);
  } else {
    std::printf("files kept in %s\n", work.c_str());
  }
  return same ? 0 : 1;
}
