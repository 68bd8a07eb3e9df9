// The table of allowed includes between the source tree's layers, and the check against it.
#include "layers/include_rules.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace include_rules {

namespace fs = std::filesystem;

const LayerTable& allowedIncludes() {
  static const LayerTable table = {
      // The character set and the host interface stand below everything.
      {"codepage", {}},
      {"host", {}},
      // Starting programs and a virtual X server, for the tests and the benchmarks alike.
      {"testkit", {}},
      // The emulated PC sees only the host interface; its font is linked, not included.
      {"machine", {"host"}},
      // The operations the program is built on; of the host interface they take only what every
      // layer shares (the deleter of a C file).
      {"platform", {"machine", "codepage", "host"}},
      // The DOS program: the shared game state below the shot and the main program.
      {"state", {"platform"}},
      {"sound", {"platform"}},
      {"screens", {"platform"}},
      {"combat", {"state", "sound", "platform"}},
      {"game", {"combat", "screens", "sound", "state", "platform"}},
      // Indexed PNG shots of a presented frame, for the session's shots and the window's F12.
      {"shot", {"host"}},
      // What a run keeps and replays, around any host.
      {"session", {"host", "shot", "codepage"}},
      // The back ends: the interface, never one another.
      {"host/sdl", {"host", "shot", "codepage"}},
      {"host/web", {"host", "shot"}},
      // The runner picks a host and runs the main program on the machine.
      {"app", {"game", "platform", "machine", "session", "host", "host/sdl", "host/web"}},
      // The benchmarks and the fuzz targets drive the layers they measure or feed; a benchmark
      // takes the names of the data files from the generator's list.
      {"bench",
       {"game", "screens", "sound", "platform", "machine", "session", "host", "host/sdl",
        "tools/make-assets", "testkit"}},
      {"fuzz", {"screens", "sound", "platform", "machine", "session", "host"}},
      // The build's generators stand apart from the program.
      {"tools/make-font", {"codepage"}},
      {"tools/make-assets", {}},
  };
  return table;
}

const std::set<std::string>& sdlLayers() {
  static const std::set<std::string> layers = {"host/sdl", "bench"};
  return layers;
}

const std::set<std::pair<std::string, std::string>>& knownExceptions() {
  // None: a sideways include waits here only while it is being moved away.
  static const std::set<std::pair<std::string, std::string>> exceptions = {};
  return exceptions;
}

std::string layerOf(const fs::path& relative) {
  auto part = relative.begin();
  if (part == relative.end()) return {};
  const std::string top = part->string();
  // A sub-folder of host/ or tools/ is a layer of its own; a file directly in host/ is not.
  if (top == "host" || top == "tools") {
    const auto next = std::next(part);
    if (next != relative.end() && std::next(next) != relative.end()) {
      return top + "/" + next->string();
    }
  }
  return top;
}

namespace {

bool reachesBack(const LayerTable& table, const std::string& layer, const std::string& start,
                 std::vector<std::string>& path, std::set<std::string>& seen) {
  path.push_back(layer);
  const auto rule = table.find(layer);
  if (rule != table.end()) {
    for (const std::string& below : rule->second) {
      if (below == start) {
        path.push_back(below);
        return true;
      }
      if (seen.insert(below).second && reachesBack(table, below, start, path, seen)) return true;
    }
  }
  path.pop_back();
  return false;
}

bool isSource(const fs::path& file) {
  const std::string extension = file.extension().string();
  return extension == ".cpp" || extension == ".h" || extension == ".hpp" || extension == ".cc";
}

// Where a quoted include leads, relative to the root: beside the including file if it is there,
// as the compiler looks first, else from the root as the include path has it.
fs::path includedPath(const fs::path& root, const fs::path& file, const std::string& include) {
  const fs::path beside = (root / file).parent_path() / include;
  if (fs::exists(beside)) return beside.lexically_normal().lexically_relative(root);
  return fs::path(include).lexically_normal();
}

// The rule a quoted include from `fromLayer` to `target` breaks, or empty when it keeps them all.
std::string brokenRule(const LayerTable& table, const std::string& fromLayer,
                       const fs::path& target, std::string& toLayer) {
  if (target.empty() || *target.begin() == "..") {
    toLayer = {};
    return "an include stays inside the source tree";
  }
  toLayer = layerOf(target);
  if (toLayer == fromLayer) return {};
  const auto rule = table.find(fromLayer);
  if (rule == table.end())
    return "every layer has a rule in the table, and " + fromLayer + " has none";
  if (rule->second.contains(toLayer)) return {};
  return fromLayer + " may include only " + joined(rule->second) + " besides itself";
}

void checkFile(const fs::path& root, const fs::path& file, const LayerTable& table,
               std::vector<Violation>& violations) {
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  const std::string fromLayer = layerOf(file);
  std::ifstream in(root / file);
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    std::smatch match;
    if (!std::regex_search(line, match, includeLine)) continue;
    const bool quoted = match[1] == "\"";
    const std::string include = match[2];
    const std::string written = quoted ? "\"" + include + "\"" : "<" + include + ">";
    Violation found{file.generic_string(), lineNumber, written, fromLayer, {}, {}};
    if (include.starts_with("SDL")) {
      if (!sdlLayers().contains(fromLayer)) {
        found.rule = "only " + joined(sdlLayers()) + " may include SDL";
        violations.push_back(found);
      }
      continue;
    }
    if (!quoted) continue;
    found.rule = brokenRule(table, fromLayer, includedPath(root, file, include), found.toLayer);
    if (!found.rule.empty()) violations.push_back(found);
  }
}

}  // namespace

bool isLeftOut(const fs::path& directory) {
  const std::string name = directory.filename().string();
  return name.starts_with(".") || fs::exists(directory / "CMakeCache.txt");
}

std::string joined(const std::set<std::string>& layers) {
  std::string text;
  for (const std::string& layer : layers) text += (text.empty() ? "" : ", ") + layer;
  return text.empty() ? "nothing" : text;
}

std::vector<std::string> cycleIn(const LayerTable& table) {
  for (const auto& [layer, below] : table) {
    std::vector<std::string> path;
    std::set<std::string> seen;
    if (reachesBack(table, layer, layer, path, seen)) return path;
  }
  return {};
}

std::string Violation::describe() const {
  std::ostringstream text;
  text << file << ":" << line << " includes " << include << ", which breaks the rule: " << rule;
  return text.str();
}

std::vector<Violation> checkIncludes(const fs::path& root, const LayerTable& table) {
  std::vector<fs::path> files;
  for (const auto& top : fs::directory_iterator(root)) {
    // The tests may include anything.
    if (!top.is_directory() || isLeftOut(top.path()) || top.path().filename() == "tests") {
      continue;
    }
    for (auto entry = fs::recursive_directory_iterator(top.path());
         entry != fs::recursive_directory_iterator(); ++entry) {
      if (entry->is_directory() && isLeftOut(entry->path())) {
        entry.disable_recursion_pending();
      } else if (entry->is_regular_file() && isSource(entry->path())) {
        files.push_back(entry->path().lexically_relative(root));
      }
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<Violation> violations;
  for (const fs::path& file : files) checkFile(root, file, table, violations);
  return violations;
}

}  // namespace include_rules
