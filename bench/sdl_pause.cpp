// How fast the window host pauses and goes on while a sound plays (the program spinning on the
// card's port): from the Pause key's event to the program's last moment at work, and from the
// second press to its first moment at work again, against a frame at 70 Hz; also how far the
// machine's time moved across the pause. Run it under xvfb-run or on a desktop.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/sdl/sdl_host.h"
#include "host/session_hooks.h"
#include "machine/virtual_clock.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double frameSeconds = 1.0 / 70;
constexpr auto pauseAfter = std::chrono::milliseconds(100);
constexpr auto pauseFor = std::chrono::milliseconds(200);
constexpr auto goOnFor = std::chrono::milliseconds(100);

void pushPause() {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = SDLK_PAUSE;
    event.key.keysym.scancode = SDL_SCANCODE_PAUSE;
    SDL_PushEvent(&event);
  }
}

double milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// One pause and what it took.
struct Round {
  double pauseMs = 0;    // the program still at work after the key
  double goOnMs = 0;     // the key to the program at work again
  double machineMs = 0;  // the machine's time across the pause
};

Round measureRound(host::SdlHost& host) {
  Clock::time_point pressedAt;
  Clock::time_point goOnAt;
  std::thread presser([&] {
    std::this_thread::sleep_for(pauseAfter);
    pressedAt = Clock::now();
    pushPause();
    std::this_thread::sleep_for(pauseFor);
    goOnAt = Clock::now();
    pushPause();
  });
  // A sound playing: the program polls the card's port and sleeps a millisecond at a time.
  struct Return {
    Clock::time_point real;
    double machineSeconds;
  };
  std::vector<Return> returns;
  host::SessionHooks noHooks;
  machine::VirtualClock clock(host, noHooks);
  const auto end = Clock::now() + pauseAfter + pauseFor + goOnFor;
  while (Clock::now() < end) {
    clock.wait(clock.now() + 0.001, host::Wait::port);
    returns.push_back({Clock::now(), clock.now()});
  }
  presser.join();
  Round round;
  for (size_t at = 1; at < returns.size(); ++at) {
    if (returns[at].real - returns[at - 1].real < pauseFor / 2) continue;
    round.pauseMs = std::max(0.0, milliseconds(returns[at - 1].real - pressedAt));
    round.goOnMs = milliseconds(returns[at].real - goOnAt);
    round.machineMs = 1000 * (returns[at].machineSeconds - returns[at - 1].machineSeconds);
  }
  return round;
}

// The median and the largest of `values`.
std::pair<double, double> medianAndMax(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.back()};
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  try {
    host::SdlHost host("kopflos pause benchmark");
    std::vector<double> pauses;
    std::vector<double> goOns;
    std::vector<double> machines;
    for (int round = 0; round < rounds; ++round) {
      const Round measured = measureRound(host);
      pauses.push_back(measured.pauseMs);
      goOns.push_back(measured.goOnMs);
      machines.push_back(measured.machineMs);
    }
    const auto [pauseMedian, pauseMax] = medianAndMax(pauses);
    const auto [goOnMedian, goOnMax] = medianAndMax(goOns);
    const auto [machineMedian, machineMax] = medianAndMax(machines);
    std::printf("%d pauses of %lld ms while a sound plays (a frame at 70 Hz: %.1f ms)\n", rounds,
                static_cast<long long>(pauseFor.count()), 1000 * frameSeconds);
    const auto workedOn =
        std::count_if(pauses.begin(), pauses.end(), [](double ms) { return ms > 0; });
    std::printf(
        "the program still at work after the Pause key, to the end of the wait it came in: "
        "median %.3f ms, max %.3f ms (it ran on past the key in %lld of %d pauses)\n",
        pauseMedian, pauseMax, static_cast<long long>(workedOn), rounds);
    std::printf("second press to the program at work again: median %.3f ms, max %.3f ms\n",
                goOnMedian, goOnMax);
    std::printf("the machine's time across the pause: median %.3f ms, max %.3f ms\n", machineMedian,
                machineMax);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sdl pause: %s\n", error.what());
    return 1;
  }
  return 0;
}
