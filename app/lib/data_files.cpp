// Telling a data folder that holds none of the game's files, before the game meets them empty.
#include "app/lib/data_files.h"

#include <array>
#include <system_error>

namespace {

// Every file the program opens in its data folder.
constexpr std::array<const char*, 6> dataFileNames = {"dat1.pcx",   "chooser.pcx", "Song.wav",
                                                      "schuss.wav", "dat2.wav",    "dat3.wav"};

}  // namespace

std::optional<std::string> noDataFilesLine(const std::filesystem::path& folder) {
  std::string names;
  for (const char* name : dataFileNames) {
    std::error_code error;
    if (std::filesystem::exists(folder / name, error)) return std::nullopt;
    names += names.empty() ? name : std::string(", ") + name;
  }
  // The file rules still hold: the run goes on and meets each file as DOS would.
  return "none of the game's data files (" + names + ") is in " + folder.string() +
         "; give the folder that holds them with --data";
}
