// The asset generator: writes the game's pictures and sounds into the directory it is given, or
// with --icons the game's icons and the window icon's pixels.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tools/make-assets/icon.h"
#include "tools/make-assets/output_file.h"
#include "tools/make-assets/pcx_writer.h"
#include "tools/make-assets/pictures.h"
#include "tools/make-assets/png_writer.h"
#include "tools/make-assets/sounds.h"
#include "tools/make-assets/wav_writer.h"
#include "tools/make-assets/window_icon_source.h"

namespace {

struct Asset {
  const char* fileName;
  std::function<std::vector<uint8_t>()> make;
};

const std::vector<Asset>& assets() {
  using namespace assetgen;
  static const std::vector<Asset> all = {
      {"dat1.pcx", [] { return encodePcx(makeTitlePicture()); }},
      {"chooser.pcx", [] { return encodePcx(makeChooserPicture()); }},
      {"Song.wav", [] { return encodeWav(makeTitleSong()); }},
      {"schuss.wav", [] { return encodeWav(makeGunshot()); }},
      {"dat2.wav", [] { return encodeWav(makeCry()); }},
      {"dat3.wav", [] { return encodeWav(makeBleat()); }},
  };
  return all;
}

// Makes `directory` and its parents, or throws OutputError saying why not.
void makeDirectory(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (!std::filesystem::is_directory(directory)) {
    throw assetgen::OutputError("cannot create directory " + directory.string() +
                                (error ? ": " + error.message() : std::string()));
  }
}

// Writes the game's six data files into `directory`.
void writeData(const std::filesystem::path& directory) {
  makeDirectory(directory);
  for (const Asset& asset : assets()) {
    assetgen::writeFileAtomically(directory / asset.fileName, asset.make());
  }
}

// Writes `bytes` to `path`, making its directory first.
void writeWithDirectory(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  makeDirectory(path.parent_path().empty() ? "." : path.parent_path());
  assetgen::writeFileAtomically(path, bytes);
}

// The bytes of `text`, for a file.
std::vector<uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// Writes the icon theme's files under `directory` and the window icon's pixels to `source`.
void writeIcons(const std::filesystem::path& directory, const std::filesystem::path& source) {
  using namespace assetgen;
  const std::filesystem::path theme = directory / "hicolor";
  for (int sidePx : iconSidesPx) {
    const std::string size = std::to_string(sidePx) + "x" + std::to_string(sidePx);
    writeWithDirectory(theme / size / "apps" / "kopflos.png", encodePng(makeIcon(sidePx)));
  }
  writeWithDirectory(theme / "scalable" / "apps" / "kopflos.svg", bytesOf(makeIconSvg()));
  writeWithDirectory(source, bytesOf(windowIconSource(makeIcon(windowIconSidePx))));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const bool icons = !arguments.empty() && arguments[0] == "--icons";
  const bool wellFormed = icons ? arguments.size() == 3 : arguments.size() == 1;
  if (!wellFormed || std::any_of(arguments.begin(), arguments.end(),
                                 [](const std::string& argument) { return argument.empty(); })) {
    std::cerr << "usage: make-assets OUTPUT_DIRECTORY\n"
                 "       make-assets --icons ICON_DIRECTORY WINDOW_ICON_SOURCE\n"
                 "Writes dat1.pcx, chooser.pcx, Song.wav, schuss.wav, dat2.wav and dat3.wav;\n"
                 "with --icons, hicolor/NxN/apps/kopflos.png for every size,\n"
                 "hicolor/scalable/apps/kopflos.svg and the window icon's pixels as C++.\n";
    return 2;
  }
  try {
    if (icons) {
      writeIcons(arguments[1], arguments[2]);
    } else {
      writeData(arguments[0]);
    }
  } catch (const std::exception& failure) {
    std::cerr << "make-assets: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
