// The asset generator: writes the game's pictures and sounds into the directory it is given, or
// with --icons the game's icons and the window icon's pixels.
#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/make-assets/data_files.h"
#include "tools/make-assets/icon.h"
#include "tools/make-assets/output_file.h"
#include "tools/make-assets/pcx_writer.h"
#include "tools/make-assets/pictures.h"
#include "tools/make-assets/png_writer.h"
#include "tools/make-assets/sounds.h"
#include "tools/make-assets/wav_writer.h"
#include "tools/make-assets/window_icon_source.h"

namespace {

// One data file's maker and the ending of the name it must be given.
struct Maker {
  std::string_view ending;
  std::vector<uint8_t> (*make)();
};

// The makers of the data files, in the order of their list: the names are the list's alone.
constexpr std::array<Maker, dataFileNames.size()> makers = {{
    {".pcx", [] { return assetgen::encodePcx(assetgen::makeTitlePicture()); }},
    {".pcx", [] { return assetgen::encodePcx(assetgen::makeChooserPicture()); }},
    {".wav", [] { return assetgen::encodeWav(assetgen::makeTitleSong()); }},
    {".wav", [] { return assetgen::encodeWav(assetgen::makeGunshot()); }},
    {".wav", [] { return assetgen::encodeWav(assetgen::makeCry()); }},
    {".wav", [] { return assetgen::encodeWav(assetgen::makeBleat()); }},
}};

// Whether every name of the list ends as its maker's file must, so that a list reordered without
// this table fails to build rather than give a picture a sound's name.
constexpr bool namesFitTheirMakers() {
  for (size_t index = 0; index < makers.size(); ++index) {
    if (!dataFileNames[index].ends_with(makers[index].ending)) return false;
  }
  return true;
}
static_assert(namesFitTheirMakers(), "the list of data files and the makers disagree");

// Makes `directory` and its parents, or throws OutputError saying why not.
void makeDirectory(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (!std::filesystem::is_directory(directory)) {
    throw assetgen::OutputError("cannot create directory " + directory.string() +
                                (error ? ": " + error.message() : std::string()));
  }
}

// Writes the game's data files into `directory`.
void writeData(const std::filesystem::path& directory) {
  makeDirectory(directory);
  for (size_t index = 0; index < dataFileNames.size(); ++index) {
    assetgen::writeFileAtomically(directory / dataFileNames[index], makers[index].make());
  }
}

// The data files' names as a sentence: "a, b and c".
std::string dataFileSentence() {
  std::string sentence;
  for (size_t index = 0; index < dataFileNames.size(); ++index) {
    if (index > 0) sentence += index + 1 == dataFileNames.size() ? " and " : ", ";
    sentence += dataFileNames[index];
  }
  return sentence;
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
              << "Writes " << dataFileSentence() << ";\n"
              << "with --icons, hicolor/NxN/apps/kopflos.png for every size,\n"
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
