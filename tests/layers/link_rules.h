// The links between the tree's libraries as its CMake files declare them, checked against the same
// table of layers as the includes: a link the table forbids is caught though no include shows it.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "layers/include_rules.h"

namespace link_rules {

// Layer pairs that may link without including: the machine's font is a table that
// tools/make-font writes; a benchmark links the whole runner, a fuzz target the whole program.
const std::set<std::pair<std::string, std::string>>& linkedOnly();

// One link of one target, where a CMake file writes it.
struct Link {
  std::string file;  // the CMake file, relative to the source root
  int line = 0;
  std::string from;  // the target that links
  std::string to;    // the target it links, after any alias
  std::string fromLayer;
  std::string toLayer;
};

// Every link between two targets that the CMake files under `root` declare (CMakeLists.txt and
// *.cmake; tests/, hidden folders and build directories left out), in both branches of every
// if(). A target's layer is the folder of its sources, or of the CMake file declaring it when its
// sources are generated; links to targets from outside the tree (PNG::PNG) are left out.
std::vector<Link> declaredLinks(const std::filesystem::path& root);

// The rule a link breaks, in words, or empty when `table` and linkedOnly() allow it.
std::string brokenRule(const Link& link, const include_rules::LayerTable& table);

// The file, the line, the two targets and the rule, in one line.
std::string describe(const Link& link, const std::string& rule);

// Each link under `root` that breaks a rule, described.
std::vector<std::string> checkLinks(const std::filesystem::path& root,
                                    const include_rules::LayerTable& table);

}  // namespace link_rules
