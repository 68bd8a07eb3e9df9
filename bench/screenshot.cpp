// How long the window's F12 screenshot takes: the frame written as a PNG into the pictures folder.
#include "host/sdl/screenshot.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/temp_folder.h"

namespace {

// A frame of the mode's size: noise is the PNG writer's worst case, the screen's own pictures
// compress better.
host::ShotFrame noiseFrame(int width, int height, int colourCount) {
  host::ShotFrame frame;
  frame.width = width;
  frame.height = height;
  // The width alone picks the mode: 640 gives 0x12, and another width, such as 320, gives 0x13.
  frame.mode = width == 640 ? 0x12 : 0x13;
  frame.colourCount = colourCount;
  // The fixed seed gives the same noise on every run, so timings of different builds compare like
  // with like.
  std::mt19937 random(7);
  frame.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  // The remainder keeps every pixel a valid palette index: 0 to 15 with 16 colours. A colourCount
  // of 0 would divide by zero.
  for (uint8_t& pixel : frame.pixels) pixel = static_cast<uint8_t>(random() % colourCount);
  for (size_t i = 0; i < frame.paletteRgb.size(); ++i)
    frame.paletteRgb[i] = static_cast<uint8_t>(i);
  return frame;
}

// The screen the headless runner shows at `script`'s shot:screen, read back from its PNG.
host::ShotFrame runnerFrame(const std::filesystem::path& work, const std::string& script) {
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the command below reads it.
  std::ofstream(work / "screen.script") << script;
  const std::string command = std::string("'") + KOPFLOS_BINARY + "' --headless --data '" +
                              KOPFLOS_DATA_DIR + "' --script '" +
                              (work / "screen.script").string() + "' --shots '" + work.string() +
                              "' >/dev/null 2>&1";
  (void)std::system(command.c_str());
  host::ShotFrame frame;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  const std::string path = (work / "screen.png").string();
  // The command's exit status is ignored; when there is no readable PNG, the frame goes back as
  // constructed, without pixels.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return frame;
  // Set between the two libpng calls, this asks for one-byte palette indices plus an RGB colour
  // map, the layout that pixels and paletteRgb hold.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  frame.colourCount = static_cast<int>(image.colormap_entries);
  frame.pixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
  // A row stride of 0 means tightly packed rows, which matches the width times height bytes
  // reserved above.
  png_image_finish_read(&image, nullptr, frame.pixels.data(), 0, frame.paletteRgb.data());
  return frame;
}

// Twenty screenshots of `frame`, each one's milliseconds, sorted.
std::vector<double> timeScreenshots(const host::ShotFrame& frame,
                                    const std::filesystem::path& folder, const std::tm& local) {
  std::vector<double> milliseconds;
  for (int run = 0; run < 20; ++run) {
    const auto began = std::chrono::steady_clock::now();
    host::sdl::saveScreenshot(frame, folder, local);
    milliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
            .count());
  }
  // Callers rely on this order: they take element 10, the upper of the two middle values of 20, as
  // the median and the last as the maximum.
  std::sort(milliseconds.begin(), milliseconds.end());
  return milliseconds;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const bench::TempFolder shots("screenshots");
  const fs::path& folder = shots.path();
  // The time is taken once, so all the screenshots below are saved with the same local time.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  for (const auto& [width, height, colours] :
       {std::tuple{320, 200, 256}, std::tuple{640, 480, 16}}) {
    const host::ShotFrame frame = noiseFrame(width, height, colours);
    const std::vector<double> milliseconds = timeScreenshots(frame, folder, local);
    std::printf("screenshot %dx%d (noise, %d colours): median %.2f ms, max %.2f ms over 20\n",
                width, height, colours, milliseconds[10], milliseconds.back());
  }
  // The game's own screens: the title picture and the play screen.
  const bench::TempFolder screens("screens");
  const fs::path& work = screens.path();
  // Each script has to name its shot "screen", because runnerFrame reads back screen.png.
  for (const auto& [name, script] :
       {std::pair{"title", "shot:screen"}, std::pair{"play screen", "a x y 1 shot:screen"}}) {
    const host::ShotFrame frame = runnerFrame(work, script);
    const std::vector<double> milliseconds = timeScreenshots(frame, folder, local);
    std::printf("screenshot of the %s (%dx%d): median %.2f ms, max %.2f ms over 20\n", name,
                frame.width, frame.height, milliseconds[10], milliseconds.back());
  }
}
