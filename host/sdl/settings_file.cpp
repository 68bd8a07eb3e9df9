// The settings file's path, and how it is read by inih's rules.
#include "host/sdl/settings_file.h"

#include <algorithm>
#include <set>
#include <utility>

#include "host/pc_keys.h"
#include "host/sdl/ini_parse.h"
#include "host/sdl/settings_layout.h"
#include "host/sdl/small_file.h"
#include "host/sdl/user_folders.h"

namespace host::sdl {
namespace {

namespace fs = std::filesystem;

// No settings file comes near this size; a larger file is not read at all.
constexpr std::size_t maxFileBytes = 64 * 1024;
// The most warnings a file gives; a file of many bad lines is not listed line by line.
constexpr std::size_t maxWarnings = 10;

// What a reading of the file has found so far.
struct Reading {
  std::vector<std::string_view> lines;
  std::size_t nextLine = 0;  // the lines handed to inih; the one it works on is this, from 1
  PlayerSettings settings;
  std::vector<std::pair<std::size_t, std::string>> problems;  // each with its line
  std::set<std::string> unknownSections;                      // said once each
};

// inih's reader: the file's next line, without its leading blanks, which inih would take for
// more of the value above.
char* nextLine(char* into, int room, void* stream) {
  Reading& reading = *static_cast<Reading*>(stream);
  if (reading.nextLine >= reading.lines.size()) return nullptr;
  std::string_view line = reading.lines[reading.nextLine++];
  line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
  // inih would take the line to end at the NUL and read what stands before it as all of it.
  if (line.find('\0') != std::string_view::npos) {
    reading.problems.emplace_back(reading.nextLine,
                                  quoted(line.substr(0, 60)) + " holds a NUL byte");
    line = {};
  } else if (line.size() + 1 > static_cast<std::size_t>(room)) {
    reading.problems.emplace_back(reading.nextLine,
                                  "longer than " + std::to_string(room - 1) + " characters");
    line = {};
  }
  line.copy(into, line.size());
  into[line.size()] = '\0';
  return into;
}

bool knownSection(std::string_view section) {
  return std::any_of(settingsLayout().begin(), settingsLayout().end(),
                     [&](const Setting& setting) { return setting.section == section; });
}

// inih's handler for each KEY = VALUE: sets what it can, notes what it cannot.
int takeSetting(void* user, const char* sectionText, const char* keyText, const char* value) {
  Reading& reading = *static_cast<Reading*>(user);
  const std::size_t line = reading.nextLine;
  const std::string section = lowered(sectionText);
  const std::string key = lowered(keyText);
  auto problem = [&](std::string what) { reading.problems.emplace_back(line, std::move(what)); };
  if (section.empty()) {
    problem("'" + printableWord(keyText) + "' stands before any [section]");
  } else if (!knownSection(section)) {
    if (reading.unknownSections.insert(section).second) {
      problem("unknown section [" + printableWord(sectionText) + "]");
    }
  } else {
    const auto setting =
        std::find_if(settingsLayout().begin(), settingsLayout().end(),
                     [&](const Setting& s) { return s.section == section && s.key == key; });
    if (setting == settingsLayout().end()) {
      problem("unknown key '" + printableWord(keyText) + "' in [" + section + "]");
    } else if (auto wrong = setting->read(reading.settings, value)) {
      problem(std::move(*wrong));
    }
  }
  return 1;
}

std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = std::min(text.find('\n'), text.size());
    lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

// The settings in `text`, and each problem with the line it stands on.
Reading readText(std::string_view text) {
  Reading reading;
  reading.lines = linesOf(text);
  const int firstError = parseIni(nextLine, &reading, takeSetting, &reading);
  // takeSetting takes every KEY = VALUE, so inih's error is a line that is none, nor a [SECTION].
  if (firstError > 0) {
    std::string_view line = reading.lines[firstError - 1];
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    reading.problems.emplace_back(
        firstError, quoted(line.substr(0, 60)) + " is neither KEY = VALUE nor [SECTION]");
  }
  std::stable_sort(reading.problems.begin(), reading.problems.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return reading;
}

}  // namespace

std::optional<fs::path> settingsFilePath(std::string_view xdgConfigHome, std::string_view home) {
  const std::optional<fs::path> config = configFolder(xdgConfigHome, home);
  if (!config) return std::nullopt;
  return *config / "kopflos" / "settings.ini";
}

std::optional<fs::path> settingsFilePath() {
  const std::optional<fs::path> config = configFolder();
  if (!config) return std::nullopt;
  return *config / ownFolderName() / "settings.ini";
}

LoadedSettings readSettingsFile(const fs::path& path) {
  LoadedSettings loaded;
  const std::string name = path.string();
  const SmallFileText file = readSmallFile(path, maxFileBytes);
  if (!file.text) {
    if (!file.problem.empty()) {
      loaded.unreadable = file.problem;
      loaded.warnings.push_back(name + ": cannot be read: " + file.problem);
    }
    return loaded;
  }

  Reading reading = readText(*file.text);
  loaded.settings = reading.settings;
  for (const auto& [line, what] : reading.problems) {
    if (loaded.warnings.size() == maxWarnings) {
      loaded.warnings.push_back(name + ": and " +
                                std::to_string(reading.problems.size() - maxWarnings) +
                                " more lines that cannot be used");
      break;
    }
    loaded.warnings.push_back(name + " line " + std::to_string(line) + ": " + what);
  }
  return loaded;
}

}  // namespace host::sdl
