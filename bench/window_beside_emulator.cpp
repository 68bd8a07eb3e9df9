// What the kopflos window costs during its intro beside a PC emulator doing similar work, in one
// run: each on its own virtual X server, started at the same moment, measured over the same span.
//
//   build/bench/bench_window_beside_emulator [--runs N] [--before KOPFLOS] [KOPFLOS]
//
// KOPFLOS is the window to measure (default: $KOPFLOS_BINARY, else this build's); --before adds
// another kopflos, on a third X server at the same moment, and prints after/before. It needs
// Xvfb and DOSBox 0.74 on the PATH (scripts/install-deps.sh --bench).
//
// Each X server is `Xvfb -displayfd FD -screen 0 1280x960x24 -nolisten tcp` (it picks a free
// display itself), so kopflos opens at 1280x960. The peer is DOSBox at its default window size
// (640x400: its normal2x scaler, output=surface) running vga_band_program.h, which redraws 86 of
// 200 rows every frame at 70 Hz as the intro changes a band of the screen about 53 times a second.
// Sound: mixer on for both (the fairer choice: a player with a sound card pays for mixing whether
// or not anything plays, and kopflos's intro keeps its stream open too), into devices that discard
// it: kopflos through SDL 2's disk driver, DOSBox through SDL 1.2's, told to wait one block's
// length (1024 frames at 44.1 kHz, 23 ms) between blocks as a card would; by default that driver
// waits 150 ms a block and pulls the mixer at a sixth of real time. In a hand check DOSBox
// used 6.7-7.7 % of a core this way and 7.7 % with nosound=true, one 8 s sample each.
// Every program gets a fresh HOME, so no player's settings steer it.
//
// The figures are CPU from 2 s to 10 s after the start (the intro runs 16 s) of each program and
// of its X server, from /proc/PID/stat, and kopflos's VmRSS and VmHWM at 10 s; min, median and max
// over the runs (default 3), then each against what it should meet. It exits 1 only when
// something failed to start.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/process_stat.h"
#include "bench/temp_folder.h"
#include "bench/vga_band_program.h"
#include "testkit/child_process.h"
#include "testkit/virtual_display.h"

namespace {

using bench::Clock;
using testing_support::ChildProcess;

// Where each program's figures stand in a run's list.
constexpr size_t kopflosAt = 0;
constexpr size_t dosboxAt = 1;
constexpr size_t beforeAt = 2;

constexpr double measureFromSeconds = 2;
constexpr double measureToSeconds = 10;
constexpr double mostCpuPercent = 6;        // of one core, window and X server together
constexpr double mostShareOfPeer = 0.5;     // of the emulator and its X server
constexpr double mostMemoryMegabytes = 20;  // resident, at the peak

// A fresh home folder for one program, so no settings of the player's reach it.
std::string freshHome(const std::filesystem::path& folder, const std::string& name) {
  const std::filesystem::path home = folder / (name + "-home");
  std::filesystem::create_directories(home);
  return home.string();
}

// Writes the drawing program and DOSBox's configuration into `folder`; returns the config's path.
std::filesystem::path writeDosFiles(const std::filesystem::path& folder) {
  std::ofstream program(folder / bench::vgaBandProgramName, std::ios::binary);
  program.write(reinterpret_cast<const char*>(bench::vgaBandProgram.data()),
                static_cast<std::streamsize>(bench::vgaBandProgram.size()));
  const std::filesystem::path config = folder / "dosbox.conf";
  // Only the window's and the sound's settings; everything else keeps DOSBox's defaults.
  std::ofstream(config) << "[sdl]\nfullscreen=false\nfullresolution=original\n"
                           "windowresolution=original\noutput=surface\nautolock=false\n"
                           "[mixer]\nnosound=false\n";
  return config;
}

// One window or emulator under measurement, on its own X server.
struct Measured {
  std::string name;
  std::unique_ptr<testing_support::VirtualDisplay> server;
  std::unique_ptr<ChildProcess> process;
  double cpuAtFrom = 0;
  double serverCpuAtFrom = 0;
};

// What one run measured of one program.
struct Figures {
  double cpuPercent = 0;
  double serverCpuPercent = 0;
  double residentMegabytes = 0;
  double peakMegabytes = 0;
  double totalPercent() const { return cpuPercent + serverCpuPercent; }
};

// A "22480 kB" field of /proc/PID/status in megabytes (of 1024 kB).
double megabytes(pid_t pid, const std::string& field) {
  return std::atof(bench::statusField(pid, field).c_str()) / 1024.0;
}

// The last lines of a log file, for saying why something did not start.
void printLogTail(const std::filesystem::path& logPath) {
  std::ifstream log(logPath);
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  const size_t from = lines.size() > 8 ? lines.size() - 8 : 0;
  for (size_t at = from; at < lines.size(); ++at) std::fprintf(stderr, "  %s\n", lines[at].c_str());
}

// What the command line asked for.
struct Options {
  int runs = 3;
  std::string kopflos;
  std::string before;
};

// One run: every program started at once, measured over the same span. Empty when one failed.
std::optional<std::vector<Figures>> measureOnce(const Options& options) {
  const bench::TempFolder folder("peer");
  const std::filesystem::path dosConfig = writeDosFiles(folder.path());

  std::vector<Measured> measured;
  measured.push_back({"kopflos", {}, {}});
  measured.push_back({"DOSBox", {}, {}});
  if (!options.before.empty()) measured.push_back({"before", {}, {}});
  for (Measured& one : measured) {
    one.server = testing_support::startVirtualDisplay(
        "1280x960x24", (folder.path() / (one.name + "-xvfb.log")).string());
    if (!one.server) {
      std::fprintf(stderr, "window beside emulator: Xvfb for %s did not start\n", one.name.c_str());
      printLogTail(folder.path() / (one.name + "-xvfb.log"));
      return std::nullopt;
    }
  }

  const Clock::time_point start = Clock::now();
  for (Measured& one : measured) {
    const std::string home = freshHome(folder.path(), one.name);
    std::vector<std::string> environment{"DISPLAY=" + one.server->name(), "HOME=" + home,
                                         "XDG_CONFIG_HOME=" + home, "SDL_AUDIODRIVER=disk",
                                         "SDL_DISKAUDIOFILE=/dev/null"};
    std::vector<std::string> arguments;
    if (one.name == "DOSBox") {
      environment.push_back("SDL_DISKAUDIODELAY=23");  // one mixer block's length, as said above
      arguments = {"dosbox",
                   "-conf",
                   dosConfig.string(),
                   "-noconsole",
                   "-exit",
                   "-c",
                   "mount c " + folder.path().string(),
                   "-c",
                   "c:",
                   "-c",
                   bench::vgaBandProgramName};
    } else {
      arguments = {one.name == "before" ? options.before : options.kopflos};
    }
    one.process = std::make_unique<ChildProcess>(
        arguments,
        testing_support::loggedTo(environment, (folder.path() / (one.name + ".log")).string()));
  }

  bench::sleepUntil(start, measureFromSeconds);
  for (Measured& one : measured) {
    one.cpuAtFrom = bench::cpuSeconds(one.process->id());
    one.serverCpuAtFrom = bench::cpuSeconds(one.server->pid());
  }
  bench::sleepUntil(start, measureToSeconds);
  std::vector<Figures> figures;
  bool started = true;
  for (Measured& one : measured) {
    const pid_t pid = one.process->id();
    Figures run;
    const double seconds = measureToSeconds - measureFromSeconds;
    run.cpuPercent = 100 * (bench::cpuSeconds(pid) - one.cpuAtFrom) / seconds;
    run.serverCpuPercent =
        100 * (bench::cpuSeconds(one.server->pid()) - one.serverCpuAtFrom) / seconds;
    run.residentMegabytes = megabytes(pid, "VmRSS");
    run.peakMegabytes = megabytes(pid, "VmHWM");
    figures.push_back(run);
    if (one.process->ended() || !one.server->running()) {
      std::fprintf(stderr, "window beside emulator: %s or its X server ended before %.0f s\n",
                   one.name.c_str(), measureToSeconds);
      printLogTail(folder.path() / (one.name + ".log"));
      started = false;
    }
  }
  if (!std::filesystem::exists(folder.path() / bench::vgaBandStartedFile)) {
    std::fprintf(stderr, "window beside emulator: DOSBox did not start the drawing program\n");
    printLogTail(folder.path() / "DOSBox.log");
    started = false;
  }
  for (Measured& one : measured) {
    one.process->stop();
    one.server.reset();
  }
  if (!started) return std::nullopt;
  return figures;
}

// The least, the median and the most of one figure over the runs.
struct Spread {
  double least = 0;
  double median = 0;
  double most = 0;
};

// The spread of `values` (at least one).
Spread spreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  const double median =
      values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  return {values.front(), median, values.back()};
}

// Prints one figure's min, median and max over the runs; returns them.
Spread printRow(const std::string& what, const std::vector<double>& values, const char* unit) {
  const Spread spread = spreadOf(values);
  std::printf("  %-40s %7.2f %7.2f %7.2f %s\n", what.c_str(), spread.least, spread.median,
              spread.most, unit);
  return spread;
}

// The figure `pick` of program `index` in every run.
template <typename Pick>
std::vector<double> column(const std::vector<std::vector<Figures>>& runs, size_t index, Pick pick) {
  std::vector<double> values;
  for (const std::vector<Figures>& run : runs) values.push_back(pick(run[index]));
  return values;
}

// One line: the figure against the most it should be, PASS or FAIL.
void printVerdict(const std::string& what, double value, const char* unit, double most) {
  std::printf("  %-58s %6.2f %-2s at most %5.2f %-2s %s\n", what.c_str(), value, unit, most, unit,
              value <= most ? "PASS" : "FAIL");
}

// The figures of one kopflos (at `index`) beside DOSBox's, and its verdicts.
void printKopflos(const std::vector<std::vector<Figures>>& runs, size_t index,
                  const std::string& name) {
  std::printf("%s:\n", name.c_str());
  printRow("process CPU", column(runs, index, [](const Figures& f) { return f.cpuPercent; }),
           "% of one core");
  printRow("its Xvfb CPU", column(runs, index, [](const Figures& f) { return f.serverCpuPercent; }),
           "% of one core");
  const Spread total = printRow(
      "process + Xvfb", column(runs, index, [](const Figures& f) { return f.totalPercent(); }),
      "% of one core");
  printRow("VmRSS at 10 s",
           column(runs, index, [](const Figures& f) { return f.residentMegabytes; }), "MB");
  const Spread peak = printRow(
      "VmHWM at 10 s", column(runs, index, [](const Figures& f) { return f.peakMegabytes; }), "MB");
  std::vector<double> ratios;
  for (const std::vector<Figures>& run : runs) {
    ratios.push_back(run[index].totalPercent() / run[dosboxAt].totalPercent());
  }
  const Spread ratio = printRow("(process + Xvfb) / (DOSBox + Xvfb)", ratios, "");
  printVerdict(name + "+Xvfb / DOSBox+Xvfb, median", ratio.median, "", mostShareOfPeer);
  printVerdict(name + "+Xvfb CPU, median", total.median, "%", mostCpuPercent);
  printVerdict(name + " memory, largest VmHWM", peak.most, "MB", mostMemoryMegabytes);
}

// The options, or nullopt when the command line is not understood.
std::optional<Options> readOptions(int argc, char** argv) {
  Options options;
  const char* fromEnvironment = std::getenv("KOPFLOS_BINARY");
  options.kopflos = fromEnvironment && *fromEnvironment ? fromEnvironment : KOPFLOS_BINARY;
  for (int at = 1; at < argc; ++at) {
    const std::string argument = argv[at];
    if (argument == "--runs" && at + 1 < argc) {
      options.runs = std::atoi(argv[++at]);
    } else if (argument == "--before" && at + 1 < argc) {
      options.before = argv[++at];
    } else if (!argument.empty() && argument[0] != '-') {
      options.kopflos = argument;
    } else {
      return std::nullopt;
    }
  }
  if (options.runs < 1) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = readOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: %s [--runs N] [--before KOPFLOS] [KOPFLOS]\n", argv[0]);
    return 2;
  }
  std::printf(
      "kopflos %s%s%s beside DOSBox drawing mode 13h, each on Xvfb 1280x960x24; "
      "CPU from %.0f s to %.0f s, %d runs\n",
      options->kopflos.c_str(), options->before.empty() ? "" : ", before ", options->before.c_str(),
      measureFromSeconds, measureToSeconds, options->runs);
  std::vector<std::vector<Figures>> runs;
  for (int run = 1; run <= options->runs; ++run) {
    std::optional<std::vector<Figures>> figures = measureOnce(*options);
    if (!figures) return 1;
    const std::vector<Figures>& f = *figures;
    std::printf("run %d: kopflos %.2f + Xvfb %.2f %%, DOSBox %.2f + Xvfb %.2f %%", run,
                f[kopflosAt].cpuPercent, f[kopflosAt].serverCpuPercent, f[dosboxAt].cpuPercent,
                f[dosboxAt].serverCpuPercent);
    if (f.size() > beforeAt) {
      std::printf(", before %.2f + Xvfb %.2f %%", f[beforeAt].cpuPercent,
                  f[beforeAt].serverCpuPercent);
    }
    std::printf("\n");
    std::fflush(stdout);
    runs.push_back(*figures);
  }
  std::printf("%-42s %7s %7s %7s\n", "", "min", "median", "max");
  std::printf("DOSBox:\n");
  printRow("process CPU", column(runs, dosboxAt, [](const Figures& f) { return f.cpuPercent; }),
           "% of one core");
  printRow("its Xvfb CPU",
           column(runs, dosboxAt, [](const Figures& f) { return f.serverCpuPercent; }),
           "% of one core");
  printRow("process + Xvfb",
           column(runs, dosboxAt, [](const Figures& f) { return f.totalPercent(); }),
           "% of one core");
  printKopflos(runs, kopflosAt, "kopflos");
  if (!options->before.empty()) {
    printKopflos(runs, beforeAt, "before");
    std::vector<double> ratios;
    for (const std::vector<Figures>& run : runs) {
      ratios.push_back(run[kopflosAt].totalPercent() / run[beforeAt].totalPercent());
    }
    std::printf("after / before:\n");
    printRow("(process + Xvfb) after / before", ratios, "");
  }
  return 0;
}
