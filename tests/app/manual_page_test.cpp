// The manual page documents every option that --help names, and no other; the build writes it
// where `man -M build/man` finds it, naming the data folder of the build's own prefix.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "app/lib/options.h"

namespace {

// Every --option a text names, with `dashes` as the text writes its two dashes.
std::set<std::string> optionsNamed(const std::string& text, const std::string& dashes) {
  std::set<std::string> names;
  const std::regex option(dashes + "([a-z][a-z\\\\-]*)");
  for (auto match = std::sregex_iterator(text.begin(), text.end(), option);
       match != std::sregex_iterator(); ++match) {
    std::string name = (*match)[1];
    // troff writes a hyphen inside a word as "\-" too.
    name = std::regex_replace(name, std::regex("\\\\-"), "-");
    names.insert("--" + name);
  }
  return names;
}

TEST(ManualPage, ListsTheOptionsThatHelpNames) {
  std::ifstream file(KOPFLOS_SOURCE_DIR "/packaging/kopflos.6.in");
  ASSERT_TRUE(file) << "packaging/kopflos.6.in is missing";
  const std::string page((std::istreambuf_iterator<char>(file)), {});
  const std::set<std::string> inHelp = optionsNamed(helpText(), "--");
  EXPECT_EQ(optionsNamed(page, "\\\\-\\\\-"), inHelp);
  // Each has an entry of its own under OPTIONS.
  const std::string options = page.substr(page.find(".SH OPTIONS"));
  for (const std::string& name : inHelp) {
    const std::string troff = std::regex_replace(name, std::regex("-"), "\\-");
    EXPECT_TRUE(options.find("\n.B " + troff + "\n") != std::string::npos ||
                options.find("\n.BI " + troff + " ") != std::string::npos)
        << name << " has no entry";
  }
}

// The build's CMAKE_INSTALL_PREFIX, as its cache has it.
std::string installPrefix() {
  std::ifstream cache(KOPFLOS_BUILD_DIR "/CMakeCache.txt");
  const std::string key = "CMAKE_INSTALL_PREFIX:PATH=";
  for (std::string line; std::getline(cache, line);) {
    if (line.starts_with(key)) return line.substr(key.size());
  }
  return {};
}

TEST(ManualPage, TheBuildsPageStandsWhereManFindsItAndNamesItsOwnDataFolder) {
  std::ifstream file(KOPFLOS_BUILD_DIR "/man/man6/kopflos.6");
  ASSERT_TRUE(file) << "the build wrote no man/man6/kopflos.6";
  const std::string page((std::istreambuf_iterator<char>(file)), {});
  EXPECT_FALSE(std::regex_search(page, std::regex("@[A-Z_]+@"))) << "a placeholder is left";
  const std::string prefix = installPrefix();
  ASSERT_FALSE(prefix.empty());
  const std::string files = page.substr(page.find(".SH FILES"));
  EXPECT_NE(files.find("\n.I " + prefix + "/share/kopflos\n"), std::string::npos) << files;
}

}  // namespace
