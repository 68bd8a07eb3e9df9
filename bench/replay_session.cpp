// Replays a recorded ten-minute session headless and prints the wall time it takes, with the
// recording's size and what it grows by a second while keys are pressed.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/temp_folder.h"
#include "testkit/child_process.h"
#include "tools/make-assets/data_files.h"

namespace {

namespace fs = std::filesystem;

// A session as the window records it: the song, then ten minutes in the play loop with a key
// stroke every quarter of a second (a shot now and then), the results, and the window closed.
std::string tenMinuteRecording(double& pressingSeconds, size_t& pressingBytes) {
  std::string text = "recording:1 clock:12:00:00.00\n23000+1 80-1\n";
  const char* keys[] = {"<left>", "<up>", "<right>", "<down>", "<left>", "<up>", "<right>"};
  const size_t before = text.size();
  int stroke = 0;
  for (double seconds = 0; seconds < 600; seconds += 0.25, ++stroke) {
    const std::string key = stroke % 20 == 19 ? "<space>" : keys[stroke % 7];
    text += "170+" + key + " 80-" + key + "\n";
  }
  pressingSeconds = 600;
  pressingBytes = text.size() - before;
  text += "2000+<esc> 80-<esc>\nend:630\n";
  return text;
}

double runSeconds(const std::string& script, const fs::path& directory) {
  const auto start = std::chrono::steady_clock::now();
  const int status = testing_support::runChild(
      {KOPFLOS_BINARY, "--headless", "--script", script, "--data", directory.string(),
       "--transcript", (directory / "transcript.txt").string()},
      {}, std::chrono::minutes(10));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (status != 3) std::printf("unexpected end of the replay (status %d)\n", status);
  return seconds;
}

}  // namespace

int main() {
  const bench::TempFolder folder("replay");
  const fs::path& directory = folder.path();
  for (const std::string_view file : dataFileNames) {
    fs::copy_file(fs::path(KOPFLOS_DATA_DIR) / file, directory / file,
                  fs::copy_options::overwrite_existing);
  }
  double pressingSeconds = 0;
  size_t pressingBytes = 0;
  const std::string recording = tenMinuteRecording(pressingSeconds, pressingBytes);
  const fs::path script = directory / "session.txt";
  std::ofstream(script) << recording;
  std::vector<double> times;
  for (int run = 0; run < 3; ++run) times.push_back(runSeconds(script.string(), directory));
  std::sort(times.begin(), times.end());
  std::printf(
      "ten-minute session (%zu bytes, 2400 strokes): replayed headless in %.2f s "
      "(min %.2f, max %.2f)\n",
      recording.size(), times[1], times[0], times[2]);
  std::printf(
      "recording grows %.0f bytes a second with a stroke every 0.25 s, and nothing "
      "while no key is pressed\n",
      static_cast<double>(pressingBytes) / pressingSeconds);
  return 0;
}
