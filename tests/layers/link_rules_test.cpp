// Every link of the CMake files against the one table of layers, and the check itself on small
// trees whose CMake files break it.
#include "layers/link_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "layers/scratch_tree.h"

namespace {

namespace fs = std::filesystem;

// Has two halves, because a reader that found no links would also report no broken ones. The
// second half names links that must have been read.
TEST(LinkRules, EveryLinkOfTheCMakeFilesFollowsTheTable) {
  for (const std::string& found :
       link_rules::checkLinks(KOPFLOS_SOURCE_DIR, include_rules::allowedIncludes())) {
    ADD_FAILURE() << found;
  }
  // The reading reaches both branches of an if(): the web page's back end and the window's.
  std::set<std::pair<std::string, std::string>> read;
  for (const link_rules::Link& link : link_rules::declaredLinks(KOPFLOS_SOURCE_DIR)) {
    read.insert({link.from, link.to});
  }
  // The first element spells out its type so that the type of the list can be deduced; the braces
  // after it convert to the same pair. Names are compared after aliases are followed, so the right
  // side must be the real target and not an alias.
  for (const auto& pair : {std::pair<std::string, std::string>{"kopflos_host_web", "kopflos_shot"},
                           {"kopflos_host_sdl", "kopflos_shot"},
                           {"kopflos_session", "kopflos_shot"},
                           {"kopflos_machine", "kopflos_host"},
                           {"kopflos_machine", "kopflos_font"},
                           {"kopflos_app", "kopflos_game"}}) {
    EXPECT_TRUE(read.contains(pair)) << pair.first << " -> " << pair.second << " was not read";
  }
}

// brokenRule accepts these pairs without a word, so checkLinks cannot tell when one is no longer
// used. Comparing layers instead of targets lets a target be renamed without touching the list.
TEST(LinkRules, EveryLayerThatLinksWithoutIncludingStillDoes) {
  std::set<std::pair<std::string, std::string>> used;
  for (const link_rules::Link& link : link_rules::declaredLinks(KOPFLOS_SOURCE_DIR)) {
    used.insert({link.fromLayer, link.toLayer});
  }
  for (const auto& [from, to] : link_rules::linkedOnly()) {
    EXPECT_TRUE(used.contains({from, to}))
        << from << " no longer links " << to << ": delete the pair from linkedOnly()";
  }
}

// A small tree of CMake files made afresh for each case: a few libraries as cmake/libraries.cmake
// declares them, and a build directory and tests/ whose forbidden links must be left out.
class SmallCMakeTree : public layers_test::ScratchTree {
 protected:
  // Runs before each case, since the cases share one test and a CMake file left by the last one
  // would be read again.
  void makeAfresh() {
    fs::remove_all(root);
    // The include() is not followed: cmake/libraries.cmake is read because the walk over the tree
    // finds it. Its folders count from the root, so DIRS host means host/ and not cmake/host/.
    write("CMakeLists.txt", "include(cmake/libraries.cmake)\n");
    write("cmake/libraries.cmake",
          "kopflos_library(kopflos_host DIRS host)\n"
          "kopflos_library(kopflos_shot DIRS shot LINKS kopflos_host PNG::PNG)\n"
          "kopflos_library(kopflos_session DIRS session LINKS kopflos_host kopflos_shot)\n"
          "kopflos_library(kopflos_game DIRS game)\n"
          "add_library(kopflos_program ALIAS kopflos_game)\n");
    write("build/CMakeCache.txt", "");
    // Here and in tests/ a host library links the game, which the table forbids. If either folder
    // were read, even the cases that expect nothing would fail.
    write("build/made.cmake", "kopflos_library(kopflos_made DIRS host LINKS kopflos_game)\n");
    write("tests/CMakeLists.txt", "target_link_libraries(kopflos_host PRIVATE kopflos_game)\n");
  }
};

TEST_F(SmallCMakeTree, EachForbiddenLinkIsNamedWithTheFileAndTheTargets) {
  const struct {
    const char* file;
    const char* text;
    const char* found;  // empty: nothing is wrong
  } cases[] = {
      {"cmake/web.cmake",
       "kopflos_library(kopflos_host_web DIRS host/web LINKS kopflos_host\n  kopflos_shot)\n", ""},
      {"cmake/web.cmake",
       "if(EMSCRIPTEN)\n  kopflos_library(kopflos_host_web DIRS host/web\n"
       "    LINKS kopflos_host kopflos_session)\nendif()\n",
       "cmake/web.cmake:2: kopflos_host_web (host/web) links kopflos_session (session), which "
       "breaks the rule: host/web may link only host, shot besides itself"},
      {"machine/CMakeLists.txt",
       "add_library(kopflos_machine STATIC ${CMAKE_CURRENT_SOURCE_DIR}/vga.cpp)\n"
       "# target_link_libraries(kopflos_machine PUBLIC kopflos_session)\n"
       "target_link_libraries(kopflos_machine PUBLIC kopflos_host # and the font\n"
       "  PRIVATE \"kopflos_program\")\n",
       "machine/CMakeLists.txt:3: kopflos_machine (machine) links kopflos_game (game), which "
       "breaks "
       "the rule: machine may link only host besides itself"},
      {"tools/make-font/CMakeLists.txt",
       "add_library(kopflos_font STATIC ${generated_font})\n"
       "kopflos_library(kopflos_machine DIRS machine LINKS kopflos_host kopflos_font)\n",
       ""},
      {"cmake/new.cmake", "kopflos_library(kopflos_new DIRS newfolder LINKS kopflos_host)\n",
       "cmake/new.cmake:1: kopflos_new (no layer) links kopflos_host (host), which breaks the "
       "rule: every "
       "target's sources lie in a layer of the table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.text);
    makeAfresh();
    write(c.file, c.text);
    // Comparing the whole list also shows that the allowed links of the small tree stay silent,
    // among them the one to PNG::PNG, which no file here declares.
    EXPECT_EQ(link_rules::checkLinks(root, include_rules::allowedIncludes()),
              std::string(c.found).empty() ? std::vector<std::string>{}
                                           : std::vector<std::string>{c.found});
  }
}

}  // namespace
