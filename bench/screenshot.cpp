// How long the window's F12 screenshot takes: the frame written as a PNG into the pictures folder.
#include "host/sdl/screenshot.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

namespace {

// A frame of the mode's size: noise is the PNG writer's worst case, the screen's own pictures
// compress better.
host::ShotFrame noiseFrame(int width, int height, int colourCount) {
  host::ShotFrame frame;
  frame.width = width;
  frame.height = height;
  frame.mode = width == 640 ? 0x12 : 0x13;
  frame.colourCount = colourCount;
  std::mt19937 random(7);
  frame.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (uint8_t& pixel : frame.pixels) pixel = static_cast<uint8_t>(random() % colourCount);
  for (size_t i = 0; i < frame.paletteRgb.size(); ++i)
    frame.paletteRgb[i] = static_cast<uint8_t>(i);
  return frame;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "kopflos-bench-screenshots";
  fs::remove_all(folder);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  for (const auto& [width, height, colours] :
       {std::tuple{320, 200, 256}, std::tuple{640, 480, 16}}) {
    const host::ShotFrame frame = noiseFrame(width, height, colours);
    std::vector<double> milliseconds;
    for (int run = 0; run < 20; ++run) {
      const auto began = std::chrono::steady_clock::now();
      host::sdl::saveScreenshot(frame, folder, local);
      milliseconds.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
              .count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("screenshot %dx%d (noise, %d colours): median %.2f ms, max %.2f ms over 20\n",
                width, height, colours, milliseconds[10], milliseconds.back());
  }
  fs::remove_all(folder);
}
