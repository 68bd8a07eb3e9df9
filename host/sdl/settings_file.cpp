// The settings file's path, and how it is read with inih.
#include "host/sdl/settings_file.h"

#include <ini.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <utility>

#include "host/pc_keys.h"
#include "host/sdl/settings_layout.h"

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
  if (line.size() + 1 > static_cast<std::size_t>(room)) {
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
  const int firstError = ini_parse_stream(nextLine, &reading, takeSetting, &reading);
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

std::string passwordDatabaseHome() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
      !found->pw_dir) {
    return "";
  }
  return found->pw_dir;
}

}  // namespace

std::optional<fs::path> settingsFilePath(std::string_view xdgConfigHome, std::string_view home) {
  // A relative path in either is to be ignored, as the XDG base directory rules say.
  const auto absolute = [](std::string_view path) { return path.starts_with('/'); };
  fs::path configHome;
  if (absolute(xdgConfigHome)) {
    configHome = xdgConfigHome;
  } else if (absolute(home)) {
    configHome = fs::path(home) / ".config";
  } else {
    return std::nullopt;
  }
  return configHome / "kopflos" / "settings.ini";
}

std::optional<fs::path> settingsFilePath() {
  const char* xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
  const char* homeVariable = std::getenv("HOME");
  std::string home = homeVariable ? homeVariable : "";
  if (!home.starts_with('/')) home = passwordDatabaseHome();
  return settingsFilePath(xdgConfigHome ? xdgConfigHome : "", home);
}

LoadedSettings readSettingsFile(const fs::path& path) {
  LoadedSettings loaded;
  const std::string name = path.string();
  auto cannotRead = [&](const std::string& why) {
    loaded.warnings.push_back(name + ": cannot be read: " + why);
    return loaded;
  };
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) return loaded;
  if (error) return cannotRead(error.message());
  if (!fs::is_regular_file(status)) return cannotRead("not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return cannotRead(std::strerror(errno));
  std::string text(maxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return cannotRead(std::strerror(errno));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > maxFileBytes) {
    return cannotRead("larger than " + std::to_string(maxFileBytes / 1024) + " KiB");
  }

  Reading reading = readText(text);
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
