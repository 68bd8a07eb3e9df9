// Plays the title song through the real window host twice in one run, to SDL's disk driver and
// to a private PulseAudio server's null sink (recorded from its monitor), and compares what each
// device played with the card's own bytes: when the song begins, whether it is the song all
// through, its length, held stretches and any rumble below 50 Hz.
// Run: build/bench/bench_sdl_song [SECONDS] (under xvfb-run, or it uses SDL's dummy video).
// KOPFLOS_SONG_PROGRAM="wine build-windows/kopflos.exe" KOPFLOS_SONG_DATA='Z:\work\build-windows'
// plays another build of the program.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/song_match.h"
#include "bench/sound_server.h"
#include "game/main_program.h"
#include "host/jumping_host.h"
#include "host/session_hooks.h"
#include "machine/machine.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The disk driver writes 16-bit stereo at 48 kHz (the window host's rate without a preference).
constexpr double diskRateHz = 48000;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// A host whose time jumps to each moment, that ends the run at the card's first block: the
// song's moment on the machine's clock.
class SongMomentHost : public host::JumpingHost, public host::SessionHooks {
 public:
  void queueAudio(std::span<const uint8_t>, int, int) override {
    throw host::Stop{.exitStatus = 0, .reason = "the song begins"};
  }
  host::WaitPlan planWait(double nowSeconds, double untilSeconds, host::Wait) override {
    machineSeconds = nowSeconds;
    return host::WaitPlan{.untilSeconds = untilSeconds};
  }
  void waitEnded(double nowSeconds, host::Wait) override { machineSeconds = nowSeconds; }

  double machineSeconds = 0;  // as of the program's last wait
};

double songMachineSeconds() {
  SongMomentHost host;
  machine::MachineConfig config;
  config.currentDirectory = KOPFLOS_DATA_DIR;
  machine::Machine machine(host, host, config);
  attachMachine(machine);
  try {
    runProgram();
  } catch (const host::Stop&) {
  }
  detachMachine();
  return host.machineSeconds;
}

// When `file` first held `text`, polled every millisecond until `giveUp`.
std::optional<Clock::time_point> whenFileHolds(const fs::path& file, const std::string& text,
                                               Clock::time_point giveUp) {
  while (Clock::now() < giveUp) {
    std::ifstream in(file);
    const std::string held((std::istreambuf_iterator<char>(in)), {});
    if (held.find(text) != std::string::npos) return Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::nullopt;
}

// The program to play: this build's, or the one KOPFLOS_SONG_PROGRAM names (its words split at
// spaces) on the data KOPFLOS_SONG_DATA names in that program's own spelling.
std::vector<std::string> programWords() {
  std::vector<std::string> words;
  const char* named = std::getenv("KOPFLOS_SONG_PROGRAM");
  std::istringstream in(named && *named ? named : KOPFLOS_BINARY);
  for (std::string word; in >> word;) words.push_back(word);
  const char* data = std::getenv("KOPFLOS_SONG_DATA");
  words.insert(words.end(), {"--data", data && *data ? data : KOPFLOS_DATA_DIR});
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
  // How long after its moment the song began, where the device's timeline is the wall clock's.
  std::optional<double> lateSeconds;
};

// Plays the program for `seconds` with `environment` added; `deviceFile` is what its device
// writes as it plays, at `rateHz`. Where `recordingStarted` is given, the file's first frame
// was played then, and `deviceOpened` tells when the program's device opened: the machine's
// time begins then, and the song is due `songSeconds` later.
Heard play(double seconds, const std::vector<std::string>& environment, const fs::path& deviceFile,
           double rateHz, const song_match::Track& card, double songSeconds,
           std::optional<Clock::time_point> recordingStarted,
           const std::function<std::optional<Clock::time_point>(Clock::time_point)>& deviceOpened) {
  const auto started = Clock::now();
  testing_support::ChildProcess child(programWords(), sound_server::helperOptions(environment));
  Heard heard;
  if (!child.started()) return heard;
  const auto opened = deviceOpened ? deviceOpened(started + std::chrono::seconds(10))
                                   : std::optional<Clock::time_point>{};
  std::this_thread::sleep_until(started + std::chrono::duration<double>(seconds));
  child.kill();
  child.waitFor(std::chrono::seconds(10));
  heard.match = song_match::find(card, song_match::readRecording(deviceFile, rateHz));
  if (heard.match && recordingStarted && opened) {
    heard.lateSeconds =
        secondsBetween(*opened, *recordingStarted) + heard.match->onsetSeconds - songSeconds;
  }
  return heard;
}

void print(const char* device, const Heard& heard) {
  if (!heard.match) {
    std::printf("%-10s no song in what the device played\n", device);
    return;
  }
  const song_match::Match& m = *heard.match;
  if (heard.lateSeconds) {
    std::printf("%-10s begins %.0f ms after its moment on the machine's clock\n", device,
                *heard.lateSeconds * 1000);
  }
  std::printf(
      "%-10s %.2f s long (the card's %.2f s), worst stretch correlation %.3f (%.0f %% of "
      "stretches at 0.9 or more), drift %.1f ms, longest held %.2f ms (the card's %.2f ms), "
      "below 50 Hz at most %.0f %% of a tenth (the card's %.0f %%)\n",
      device, m.heardSeconds, m.cardSeconds, m.worstCorrelation, 100 * m.goodShare,
      m.largestDriftMs, m.longestHeldMs, m.cardLongestHeldMs, 100 * m.worstLowShare,
      100 * m.cardWorstLowShare);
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

  const double songSeconds = songMachineSeconds();
  std::printf("the card's song: %.2f s at %.0f Hz, due %.3f s into the machine's time\n",
              card.seconds(), card.rateHz, songSeconds);

  // The disk driver's file stops while a quiet device rests, so it tells no moments.
  std::vector<std::string> disk = {"SDL_AUDIODRIVER=disk",
                                   "SDL_DISKAUDIOFILE=" + (work / "disk.raw").string()};
  disk.insert(disk.end(), display.begin(), display.end());
  print("disk", play(seconds, disk, work / "disk.raw", diskRateHz, card, songSeconds, {}, {}));

  std::optional<Heard> onServer;
  if (sound_server::available()) {
    sound_server::PrivateServer server(work);
    if (server.ok()) {
      sound_server::SinkRecording recording(server, work / "server.raw");
      // The monitor's first frames reach the file about its 20 ms latency after they played.
      auto recordingStarted = firstBytes(recording.file(), Clock::now() + std::chrono::seconds(10));
      if (recordingStarted) *recordingStarted -= std::chrono::milliseconds(20);
      const fs::path events = work / "server-events.txt";
      testing_support::ChildProcess watch(
          {"pactl", "subscribe"}, sound_server::helperOptions(server.clientEnvironment(), events));
      std::vector<std::string> environment = server.clientEnvironment();
      // This build's SDL is told to play there; another (Windows under Wine) reaches the server
      // through its own driver.
      const char* other = std::getenv("KOPFLOS_SONG_PROGRAM");
      if (!other || !*other) environment.push_back("SDL_AUDIODRIVER=pulseaudio");
      environment.insert(environment.end(), display.begin(), display.end());
      onServer = play(seconds, environment, work / "server.raw", sound_server::recordingRateHz,
                      card, songSeconds, recordingStarted, [&](Clock::time_point giveUp) {
                        return whenFileHolds(events, "'new' on sink-input", giveUp);
                      });
      watch.stop();
      recording.finish();
    }
  }
  if (onServer) {
    print("PulseAudio", *onServer);
  } else {
    std::printf("PulseAudio not played: pulseaudio or parec is missing, or it did not start\n");
  }
  fs::remove_all(work);
  return onServer && onServer->match ? 0 : 1;
}
