// Plays the title song through the real window host twice in one run, to SDL's disk driver and
// to a private PulseAudio server's null sink (recorded from its monitor), and compares what each
// device played with the card's own bytes: when the song begins, whether it is the song all
// through, its length, held stretches and any rumble below 50 Hz.
// Run: build/bench/bench_sdl_song [SECONDS] (under xvfb-run, or it uses SDL's dummy video).
// KOPFLOS_SONG_PROGRAM="wine build-windows/kopflos.exe" plays another build of the program.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/song_match.h"
#include "bench/sound_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The disk driver writes 16-bit stereo at 48 kHz (the window host's rate without a preference).
constexpr double diskRateHz = 48000;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The program to play: this build's, or the one the environment names (its words split at spaces).
std::vector<std::string> programWords() {
  std::vector<std::string> words;
  const char* named = std::getenv("KOPFLOS_SONG_PROGRAM");
  std::istringstream in(named && *named ? named : KOPFLOS_BINARY);
  for (std::string word; in >> word;) words.push_back(word);
  words.insert(words.end(), {"--data", KOPFLOS_DATA_DIR});
  return words;
}

// When a file that a device writes as it plays got its first bytes: the device's first moment.
std::optional<Clock::time_point> firstBytes(const fs::path& file, Clock::time_point giveUp) {
  while (Clock::now() < giveUp) {
    std::error_code error;
    if (fs::file_size(file, error) > 0 && !error) return Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::nullopt;
}

struct Heard {
  std::optional<song_match::Match> match;
  double deviceStartSeconds = 0;  // the device's first moment, from the program's start
};

// Plays the program for `seconds` with `environment` added; `deviceFile` is what its device
// writes as it plays, at `rateHz`.
Heard play(double seconds, const std::vector<std::string>& environment, const fs::path& deviceFile,
           double rateHz, const song_match::Track& card, Clock::time_point deviceStarted) {
  const auto started = Clock::now();
  const pid_t child = sound_server::start(programWords(), environment);
  Heard heard;
  if (child <= 0) return heard;
  if (deviceStarted == Clock::time_point{}) {
    const auto first = firstBytes(deviceFile, started + std::chrono::seconds(10));
    if (first) deviceStarted = *first;
  }
  heard.deviceStartSeconds = secondsBetween(started, deviceStarted);
  std::this_thread::sleep_until(started + std::chrono::duration<double>(seconds));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  heard.match = song_match::find(card, song_match::readRecording(deviceFile, rateHz));
  return heard;
}

void print(const char* device, const Heard& heard) {
  if (!heard.match) {
    std::printf("%-10s no song in what the device played\n", device);
    return;
  }
  const song_match::Match& m = *heard.match;
  std::printf(
      "%-10s begins %.3f s after the start, %.2f s long (the card's %.2f s), worst stretch "
      "correlation %.3f (%.0f %% of stretches at 0.9 or more), drift %.1f ms, longest held %.2f ms "
      "(the card's %.2f ms), below 50 Hz at most %.0f %% of a tenth (the card's %.0f %%)\n",
      device, heard.deviceStartSeconds + m.onsetSeconds, m.heardSeconds, m.cardSeconds,
      m.worstCorrelation, 100 * m.goodShare, m.largestDriftMs, m.longestHeldMs, m.cardLongestHeldMs,
      100 * m.worstLowShare, 100 * m.cardWorstLowShare);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 33.0;
  const fs::path work =
      fs::temp_directory_path() / ("kopflos-bench-song-" + std::to_string(getpid()));
  fs::create_directories(work);
  std::vector<std::string> display;
  if (!std::getenv("DISPLAY")) display.push_back("SDL_VIDEODRIVER=dummy");

  // What the card played, from the headless runner: the song is the first sound.
  if (FILE* script = std::fopen((work / "song.script").c_str(), "w")) {
    std::fputs("wait:31\n", script);
    std::fclose(script);
  }
  const std::string headless = std::string(KOPFLOS_BINARY) + " --headless --data " +
                               KOPFLOS_DATA_DIR + " --audio " + (work / "card").string() +
                               " --script " + (work / "song.script").string() + " 2>/dev/null";
  if (std::system(headless.c_str()) == -1) return 1;
  const song_match::Track card = song_match::readCardWave(work / "card" / "01.wav");
  if (card.levels.empty()) {
    std::fprintf(stderr, "the headless runner left no song in %s\n", (work / "card").c_str());
    return 1;
  }

  std::vector<std::string> disk = {"SDL_AUDIODRIVER=disk",
                                   "SDL_DISKAUDIOFILE=" + (work / "disk.raw").string()};
  disk.insert(disk.end(), display.begin(), display.end());
  const Heard onDisk = play(seconds, disk, work / "disk.raw", diskRateHz, card, {});

  std::optional<Heard> onServer;
  if (sound_server::available()) {
    sound_server::PrivateServer server(work);
    if (server.ok()) {
      sound_server::SinkRecording recording(server, work / "server.raw");
      const auto recordingStarted =
          firstBytes(recording.file(), Clock::now() + std::chrono::seconds(10));
      std::vector<std::string> environment = server.clientEnvironment();
      environment.push_back("SDL_AUDIODRIVER=pulseaudio");
      environment.insert(environment.end(), display.begin(), display.end());
      if (recordingStarted) {
        onServer = play(seconds, environment, work / "server.raw", sound_server::recordingRateHz,
                        card, *recordingStarted);
      }
      recording.finish();
    }
  }

  std::printf("the card's song: %.2f s at %.0f Hz\n", card.seconds(), card.rateHz);
  print("disk", onDisk);
  if (!onServer) {
    std::printf(
        "PulseAudio  not played: pulseaudio or parec is missing, or the server did not start\n");
  } else {
    print("PulseAudio", *onServer);
    if (onDisk.match && onServer->match) {
      const double late = onServer->deviceStartSeconds + onServer->match->onsetSeconds -
                          onDisk.deviceStartSeconds - onDisk.match->onsetSeconds;
      std::printf("PulseAudio begins %.0f ms after the disk driver\n", late * 1000);
    }
  }
  fs::remove_all(work);
  return onDisk.match && onServer && onServer->match ? 0 : 1;
}
