// The asset generator: writes the game's pictures and sounds into the directory it is given.
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tools/make-assets/output_file.h"
#include "tools/make-assets/pcx_writer.h"
#include "tools/make-assets/pictures.h"
#include "tools/make-assets/sounds.h"
#include "tools/make-assets/wav_writer.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]).empty()) {
    std::cerr << "usage: make-assets OUTPUT_DIRECTORY\n"
                 "Writes dat1.pcx, chooser.pcx, Song.wav, schuss.wav, dat2.wav and dat3.wav.\n";
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  try {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (!std::filesystem::is_directory(directory)) {
      throw assetgen::OutputError("cannot create directory " + directory.string() +
                                  (error ? ": " + error.message() : std::string()));
    }
    for (const Asset& asset : assets()) {
      assetgen::writeFileAtomically(directory / asset.fileName, asset.make());
    }
  } catch (const std::exception& failure) {
    std::cerr << "make-assets: " << failure.what() << '\n';
    return 1;
  }
  return 0;
}
