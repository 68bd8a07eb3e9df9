// Every include of the source tree against the one table of layers, and the check itself on small
// trees that break each rule.
#include "layers/include_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "layers/scratch_tree.h"

namespace {

namespace fs = std::filesystem;
using include_rules::Violation;

TEST(IncludeRules, TheTableOfLayersHasNoCycle) {
  const std::vector<std::string> loop = {"a", "b", "c", "a"};
  EXPECT_EQ(include_rules::cycleIn({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}}), loop);
  std::string path;
  for (const std::string& layer : include_rules::cycleIn(include_rules::allowedIncludes())) {
    path += " " + layer;
  }
  EXPECT_EQ(path, "") << "the table's layers go round";
}

TEST(IncludeRules, EveryIncludeOfTheSourceTreeFollowsTheTable) {
  const auto violations =
      include_rules::checkIncludes(KOPFLOS_SOURCE_DIR, include_rules::allowedIncludes());
  for (const Violation& violation : violations) {
    if (include_rules::knownExceptions().contains({violation.fromLayer, violation.toLayer})) {
      continue;
    }
    ADD_FAILURE() << violation.describe();
  }
}

TEST(IncludeRules, EveryKnownExceptionIsStillNeeded) {
  std::set<std::pair<std::string, std::string>> used;
  for (const Violation& violation :
       include_rules::checkIncludes(KOPFLOS_SOURCE_DIR, include_rules::allowedIncludes())) {
    used.insert({violation.fromLayer, violation.toLayer});
  }
  for (const auto& [from, to] : include_rules::knownExceptions()) {
    EXPECT_TRUE(used.contains({from, to}))
        << from << " no longer includes " << to << ": delete the pair from the known exceptions";
  }
}

// A small source tree made afresh for each case, with a build directory and a hidden folder whose
// sources break the rules and must be left out.
class SmallTree : public layers_test::ScratchTree {
 protected:
  void makeAfresh() {
    fs::remove_all(root);
    write("game/loop.h", "#include \"combat/shot.h\"\n");
    write("build/CMakeCache.txt", "");
    write("build/generated/font.cpp", "#include \"game/loop.h\"\n#include <SDL.h>\n");
    write(".git/hooks/hook.cpp", "#include \"game/loop.h\"\n");
  }
};

TEST_F(SmallTree, EachBrokenRuleIsNamedWithTheFileAndTheInclude) {
  const struct {
    const char* file;
    const char* text;
    const char* found;  // empty: nothing is wrong
  } cases[] = {
      {"combat/shot.cpp", "#include \"state/game_state.h\"\n#include \"combat/shot.h\"\n", ""},
      {"combat/shot.cpp", "#include <cmath>\n\n#include \"game/loop.h\"\n",
       "combat/shot.cpp:3 includes \"game/loop.h\", which breaks the rule: combat may include only "
       "platform, sound, state besides itself"},
      {"host/sdl/window.cpp", "#include \"host/host.h\"\n", ""},
      {"host/sdl/window.cpp", "#include \"host/web/page.h\"\n",
       "host/sdl/window.cpp:1 includes \"host/web/page.h\", which breaks the rule: host/sdl may "
       "include only codepage, host, shot besides itself"},
      {"machine/vga.cpp", "#include \"host/sdl/window.h\"\n",
       "machine/vga.cpp:1 includes \"host/sdl/window.h\", which breaks the rule: machine may "
       "include only host besides itself"},
      {"platform/text.cpp", "#include \"../game/loop.h\"\n",
       "platform/text.cpp:1 includes \"../game/loop.h\", which breaks the rule: platform may "
       "include only codepage, host, machine besides itself"},
      {"platform/text.cpp", "#include \"../../elsewhere.h\"\n",
       "platform/text.cpp:1 includes \"../../elsewhere.h\", which breaks the rule: an include "
       "stays inside the source tree"},
      {"game/sky.cpp", "  #  include <SDL.h>\n",
       "game/sky.cpp:1 includes <SDL.h>, which breaks the rule: only bench, host/sdl may include "
       "SDL"},
      {"bench/idle.cpp", "#include <SDL2/SDL.h>\n#include \"host/sdl/window.h\"\n", ""},
      {"tools/make-font/read.cpp", "#include \"tools/make-assets/png.h\"\n",
       "tools/make-font/read.cpp:1 includes \"tools/make-assets/png.h\", which breaks the rule: "
       "tools/make-font may include only codepage besides itself"},
      {"newfolder/thing.h", "#include \"platform/text.h\"\n",
       "newfolder/thing.h:1 includes \"platform/text.h\", which breaks the rule: every layer has "
       "a rule in the table, and newfolder has none"},
      {"tests/game/any_test.cpp", "#include \"game/loop.h\"\n#include <SDL.h>\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.text);
    makeAfresh();
    write(c.file, c.text);
    std::vector<std::string> found;
    for (const Violation& violation :
         include_rules::checkIncludes(root, include_rules::allowedIncludes())) {
      found.push_back(violation.describe());
    }
    EXPECT_EQ(found, std::string(c.found).empty() ? std::vector<std::string>{}
                                                  : std::vector<std::string>{c.found});
  }
}

}  // namespace
