// Shot latency: from the space key to the shot's first sample reaching the host, on a virtual and
// on a real clock; the pauses at block boundaries; and the memory a long sound holds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "bench/temp_folder.h"
#include "host/host.h"
#include "host/session_hooks.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "platform/services.h"
#include "sound/playback.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t spaceWord = 0x3920;

// A host that types one space at `keySeconds` and plays queued audio at its rate on its clock,
// noting when each chunk came and when the one before it had played out.
class BenchHost : public host::Host, public host::SessionHooks {
 public:
  BenchHost() {
    // Room for a long sound's blocks, so that the host's own notes do not count as its memory.
    chunks.reserve(4096);
  }

  struct Chunk {
    double queuedSeconds = 0;
    double previousEndSeconds = 0;  // when the audio queued before had all been played
    size_t lengthBytes = 0;
  };

  void takeInput(host::Input& into) override { into = {}; }
  void present(const host::Frame&) override {}
  void queueAudio(std::span<const uint8_t> bytes, int rateHz, int channelCount) override {
    chunks.push_back({machineSeconds, queueEndSeconds_, bytes.size()});
    const double startSeconds = std::max(machineSeconds, queueEndSeconds_);
    queueEndSeconds_ = startSeconds + bytes.size() / double(rateHz * channelCount);
  }
  // The space comes at `keySeconds` of the machine's time.
  host::WaitPlan planWait(double nowSeconds, double untilSeconds, host::Wait) override {
    machineSeconds = nowSeconds;
    return host::WaitPlan{.untilSeconds = untilSeconds};
  }
  void waitEnded(double nowSeconds, host::Wait) override { machineSeconds = nowSeconds; }
  double nextScheduledKeySeconds(double nowSeconds) override {
    return !keyTyped_ && keySeconds > nowSeconds ? keySeconds
                                                 : std::numeric_limits<double>::infinity();
  }
  void takeScheduledKeys(double nowSeconds, std::vector<host::KeyEvent>& into) override {
    if (keyTyped_ || nowSeconds < keySeconds) return;
    keyTyped_ = true;
    keyTypedSeconds = nowSeconds;
    into.push_back({true, 1, spaceWord});
    into.push_back({false, 1, spaceWord});
  }

  double keySeconds = 0.5;
  double keyTypedSeconds = -1;
  double resetRaisedSeconds = -1;
  double resetReleasedSeconds = -1;
  std::vector<Chunk> chunks;
  double machineSeconds = 0;  // the machine's time, as of its last wait

 private:
  bool keyTyped_ = false;
  double queueEndSeconds_ = 0;
};

// Time moves only when the program waits, as in a headless run.
class VirtualHost : public BenchHost {
 public:
  double pacedSeconds() override { return nowSeconds_; }
  bool followsRealTime() const override { return false; }
  void sleepUntil(double untilSeconds, host::Wait) override {
    nowSeconds_ = std::max(nowSeconds_, untilSeconds);
  }

 private:
  double nowSeconds_ = 0;
};

// The wall clock: waits sleep, as the SDL host's do (without its device buffer).
class RealtimeHost : public BenchHost {
 public:
  double pacedSeconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  void sleepUntil(double untilSeconds, host::Wait) override {
    const double sleepSeconds = std::min(untilSeconds - pacedSeconds(), 0.05);
    if (sleepSeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleepSeconds));
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// What the play loop and the shot do with the space key: read it, then play the shot.
void shoot(BenchHost& host, const fs::path& dataDir, const char* soundFile) {
  machine::MachineConfig config;
  config.currentDirectory = dataDir;
  machine::Machine machine(host, host, config);
  // The reset line's rise and fall mark the hold.
  machine.bus().setTrace([&host](bool isWrite, uint16_t port, uint8_t value) {
    if (!isWrite || port != 0x226) return;
    (value ? host.resetRaisedSeconds : host.resetReleasedSeconds) = host.machineSeconds;
  });
  attachMachine(machine);
  while (readKeyNow().empty()) {
  }
  playWave(soundFile);
  detachMachine();
}

long peakResidentKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

void writeLongSound(const fs::path& path, int seconds) {
  const uint32_t rateHz = 22050;
  const uint32_t lengthBytes = rateHz * uint32_t(seconds);
  auto number = [](uint32_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
  };
  std::ofstream file(path, std::ios::binary);
  file << "RIFF" << number(36 + lengthBytes, 4) << "WAVEfmt " << number(16, 4) << number(1, 2)
       << number(1, 2) << number(rateHz, 4) << number(rateHz, 4) << number(1, 2) << number(8, 2)
       << "data" << number(lengthBytes, 4);
  for (uint32_t i = 0; i < lengthBytes; ++i) file << char(128 + 60 * std::sin(i * 0.05));
}

void printLatency(const char* what, const BenchHost& host) {
  const double latencySeconds = host.chunks.at(0).queuedSeconds - host.keyTypedSeconds;
  const double holdSeconds = host.resetReleasedSeconds - host.resetRaisedSeconds;
  std::printf("  %s: %.1f ms = reset hold %.1f ms + %.2f ms beyond it\n", what,
              latencySeconds * 1000, holdSeconds * 1000, (latencySeconds - holdSeconds) * 1000);
}

void printBoundaries(const char* what, const BenchHost& host) {
  double worstSeconds = 0;
  for (size_t i = 1; i < host.chunks.size(); ++i) {
    worstSeconds =
        std::max(worstSeconds, host.chunks[i].queuedSeconds - host.chunks[i].previousEndSeconds);
  }
  std::printf("  %s: %zu blocks, longest pause at a block boundary %.3f ms\n", what,
              host.chunks.size(), worstSeconds * 1000);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path dataDir = argc > 1 ? fs::path(argv[1]) : fs::path(KOPFLOS_DATA_DIR);
  if (!fs::exists(dataDir / "schuss.wav") || !fs::exists(dataDir / "Song.wav")) {
    std::fprintf(stderr, "no game sounds in %s\n", dataDir.c_str());
    return 1;
  }
  std::printf(
      "Space key to the shot's first sample at the host (the reset's 0.1 s hold on the\n"
      "18.2 Hz clock plus the driver's processing):\n");
  for (double keySeconds : {0.5, 0.52, 0.54}) {
    VirtualHost host;
    host.keySeconds = keySeconds;
    const auto started = std::chrono::steady_clock::now();
    shoot(host, dataDir, "schuss.wav");
    const double cpuSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    printLatency("virtual clock", host);
    std::printf("    (key at %.2f s; the whole shot computed in %.1f ms)\n", keySeconds,
                cpuSeconds * 1000);
  }
  for (int run = 0; run < 3; ++run) {
    RealtimeHost host;
    shoot(host, dataDir, "schuss.wav");
    printLatency("real clock", host);
    std::printf("    (the shot took %.3f s from the key to its end)\n",
                host.machineSeconds - host.keyTypedSeconds);
  }

  std::printf("Block boundaries (real clock):\n");
  RealtimeHost songHost;
  songHost.keySeconds = 0;
  shoot(songHost, dataDir, "Song.wav");
  printBoundaries("Song.wav", songHost);

  // Peak memory only grows: a sound ten times as long must not raise it again.
  const bench::TempFolder longFolder("long-sound");
  const fs::path& longDir = longFolder.path();
  std::printf("Memory during long sounds (virtual clock):\n");
  for (int minutes : {1, 10}) {
    writeLongSound(longDir / "long.wav", minutes * 60);
    const long before = peakResidentKib();
    VirtualHost longHost;
    longHost.keySeconds = 0;
    shoot(longHost, longDir, "long.wav");
    size_t largestBlock = 0;
    for (const auto& chunk : longHost.chunks) {
      largestBlock = std::max(largestBlock, chunk.lengthBytes);
    }
    std::printf(
        "  %d min (%.1f MB of samples): largest block handed over %zu bytes, peak resident "
        "set grew by %ld KiB\n",
        minutes, fs::file_size(longDir / "long.wav") / 1e6, largestBlock,
        peakResidentKib() - before);
    printBoundaries("blocks", longHost);
  }
  return 0;
}
