// Plays the title song through the real window host with SDL's disk audio driver and compares
// what reached the "device" with the song's own samples: held or silent stretches and steps.
// Run: build/bench/bench_sdl_song [SECONDS] (under xvfb-run, or it uses SDL's dummy video).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The window host opens the disk driver at 48 kHz, 16-bit stereo (it has no preferred rate).
constexpr int deviceRateHz = 48000;
// The card plays the song's 11025 Hz at the rate its time constant gives: 1000000 / 45 / 2.
constexpr double cardRateHz = 1000000.0 / 45.0 / 2.0;
// A sample this far from the middle counts as sound (one step of the 8-bit source).
constexpr int soundThreshold = 256;

struct Stereo {
  std::vector<int> left;
  std::vector<int> right;
  size_t size() const { return left.size(); }
};

// The song's 8-bit stereo samples as 16-bit values, as the device would get them unscaled.
Stereo readSong(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  Stereo song;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t length = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 |
                            static_cast<uint32_t>(bytes[at + 7]) << 24;
    if (std::memcmp(&bytes[at], "data", 4) == 0) {
      const size_t end = std::min(bytes.size(), at + 8 + length);
      for (size_t i = at + 8; i + 1 < end; i += 2) {
        song.left.push_back((bytes[i] - 128) * 256);
        song.right.push_back((bytes[i + 1] - 128) * 256);
      }
      break;
    }
    at += 8 + length + (length & 1);
  }
  return song;
}

Stereo readDeviceOutput(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  Stereo out;
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    int16_t left = 0;
    int16_t right = 0;
    std::memcpy(&left, &bytes[i], 2);
    std::memcpy(&right, &bytes[i + 2], 2);
    out.left.push_back(left);
    out.right.push_back(right);
  }
  return out;
}

// First and one past the last frame that carries sound.
std::pair<size_t, size_t> soundRange(const Stereo& s) {
  size_t first = s.size();
  size_t last = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::abs(s.left[i]) >= soundThreshold || std::abs(s.right[i]) >= soundThreshold) {
      first = std::min(first, i);
      last = i + 1;
    }
  }
  return {first, std::max(first, last)};
}

struct Stretches {
  size_t longestHeldFrames = 0;  // consecutive frames equal to the one before
  size_t heldOverOneMs = 0;      // such runs longer than 1 ms
  size_t silentOverOneMs = 0;    // of them, at the middle level
  int largestStep = 0;
};

Stretches measure(const Stereo& s, size_t first, size_t last, double rateHz) {
  Stretches found;
  const auto oneMsFrames = static_cast<size_t>(rateHz / 1000.0);
  size_t run = 1;
  for (size_t i = first + 1; i < last; ++i) {
    found.largestStep = std::max({found.largestStep, std::abs(s.left[i] - s.left[i - 1]),
                                  std::abs(s.right[i] - s.right[i - 1])});
    const bool held = s.left[i] == s.left[i - 1] && s.right[i] == s.right[i - 1];
    if (held) ++run;
    if (!held || i + 1 == last) {
      found.longestHeldFrames = std::max(found.longestHeldFrames, run);
      if (run > oneMsFrames) {
        ++found.heldOverOneMs;
        if (s.left[i - 1] == 0 && s.right[i - 1] == 0) ++found.silentOverOneMs;
      }
      run = 1;
    }
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 35.0;
  const fs::path output = fs::temp_directory_path() / "kopflos-bench-song.raw";
  fs::remove(output);
  const pid_t child = fork();
  if (child == 0) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    execl(KOPFLOS_BINARY, KOPFLOS_BINARY, "--data", KOPFLOS_DATA_DIR, static_cast<char*>(nullptr));
    _exit(127);
  }
  usleep(static_cast<useconds_t>(seconds * 1e6));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);

  const Stereo song = readSong(fs::path(KOPFLOS_DATA_DIR) / "Song.wav");
  const Stereo device = readDeviceOutput(output);
  const auto [songFirst, songLast] = soundRange(song);
  const auto [deviceFirst, deviceLast] = soundRange(device);
  if (song.size() == 0 || deviceFirst >= deviceLast) {
    std::fprintf(stderr, "no song in the device output (%zu frames)\n", device.size());
    return 1;
  }
  const Stretches own = measure(song, songFirst, songLast, cardRateHz);
  const Stretches heard = measure(device, deviceFirst, deviceLast, deviceRateHz);
  const double ownHeldMs = 1000.0 * static_cast<double>(own.longestHeldFrames) / cardRateHz;
  const double heardHeldMs = 1000.0 * static_cast<double>(heard.longestHeldFrames) / deviceRateHz;
  std::printf("song's own samples: %.2f s, longest held stretch %.2f ms, largest step %d\n",
              static_cast<double>(songLast - songFirst) / cardRateHz, ownHeldMs, own.largestStep);
  std::printf("device output:      %.2f s, longest held stretch %.2f ms, largest step %d\n",
              static_cast<double>(deviceLast - deviceFirst) / deviceRateHz, heardHeldMs,
              heard.largestStep);
  std::printf("held stretches over 1 ms: %zu (silent: %zu) in the device output, %zu in the song\n",
              heard.heldOverOneMs, heard.silentOverOneMs, own.heldOverOneMs);
  const bool seamless = heardHeldMs <= ownHeldMs + 1.0 && heard.largestStep <= own.largestStep;
  std::printf("%s\n", seamless ? "seamless: no stretch beyond the song's own + 1 ms, no larger step"
                               : "NOT seamless");
  return seamless ? 0 : 1;
}
