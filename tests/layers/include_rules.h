// The layers of the source tree, the one table of which layer may include which, and the check
// of every source file's includes against it.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace include_rules {

// For each layer, the layers its files may include besides its own.
using LayerTable = std::map<std::string, std::set<std::string>>;

// The architecture's table: arrows point down only, never sideways between two back ends.
const LayerTable& allowedIncludes();

// The layers whose files may include SDL's headers.
const std::set<std::string>& sdlLayers();

// Layer pairs whose includes break the table for now, each while the includes are taken out.
const std::set<std::pair<std::string, std::string>>& knownExceptions();

// The layer a path relative to the source root lies in: its top folder, or under host/ and tools/
// the sub-folder (host/sdl, tools/make-font); files directly in host/ are the interface, "host".
std::string layerOf(const std::filesystem::path& relative);

// A path of layers that leads from a layer back to itself in `table`, or empty when there is none.
std::vector<std::string> cycleIn(const LayerTable& table);

// One include that breaks a rule.
struct Violation {
  std::string file;  // relative to the source root
  int line = 0;
  std::string include;  // as written, with its quotes or angle brackets
  std::string fromLayer;
  std::string toLayer;  // empty for an SDL header
  std::string rule;     // the rule it breaks, in words

  // The file, the line, the include and the rule, in one line.
  std::string describe() const;
};

// Whether a folder of the tree is left out of the checks: a hidden one, or a build directory (one
// holding a CMakeCache.txt).
bool isLeftOut(const std::filesystem::path& directory);

// The layers in a list for a message, "nothing" for none.
std::string joined(const std::set<std::string>& layers);

// Checks every C++ source under `root` against `table` and the SDL rule; tests/, hidden folders
// and build directories (those holding a CMakeCache.txt) are left out. Known exceptions are
// reported like any other violation.
std::vector<Violation> checkIncludes(const std::filesystem::path& root, const LayerTable& table);

}  // namespace include_rules
