// The CMake files' links between libraries, read from their text and checked against the layers.
#include "layers/link_rules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

namespace link_rules {

namespace fs = std::filesystem;

// The pairs are ordered as (linking layer, linked layer) and excuse that direction only. The set
// is built on the first call and lives until the program ends, so callers may keep the reference.
const std::set<std::pair<std::string, std::string>>& linkedOnly() {
  static const std::set<std::pair<std::string, std::string>> pairs = {
      {"machine", "tools/make-font"}, {"bench", "app"}, {"fuzz", "game"}};
  return pairs;
}

namespace {

// One command of a CMake file: its name, its arguments as written and the line it starts on.
struct Command {
  // In lower case, since CMake ignores case in command names; later comparisons rely on it.
  std::string name;
  std::vector<std::string> arguments;
  int line = 0;
};

// The commands of a CMake file's text, comments left out; quoted arguments lose their quotes.
std::vector<Command> commandsOf(const std::string& text) {
  std::vector<Command> commands;
  size_t at = 0;
  int line = 1;
  // The position moves only through here, so newlines inside comments, quotes and argument lists
  // are counted too. The caller must first check that `at` is inside the text.
  const auto advance = [&] {
    if (text[at] == '\n') ++line;
    ++at;
  };
  while (at < text.size()) {
    const char c = text[at];
    if (c == '#') {
      while (at < text.size() && text[at] != '\n') advance();
    } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      // The line is taken before the name is read, so a command spread over several lines is
      // reported where its name stands.
      Command command{{}, {}, line};
      while (at < text.size() &&
             (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) {
        command.name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
        advance();
      }
      while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) advance();
      // A word with no parenthesis after it is no command and is dropped. The scan goes on from
      // the current character, which already lies past the word, so the loop cannot stall.
      if (at >= text.size() || text[at] != '(') continue;
      advance();
      // Parentheses may nest, as in if((A) AND B). Counting them keeps the inner one from ending
      // the command; the words at every depth land in one flat list.
      int depth = 1;
      std::string word;
      // Called at each separator. The check for an empty word keeps a run of blanks or a blank
      // beside a parenthesis from adding empty arguments.
      const auto endWord = [&] {
        if (!word.empty()) command.arguments.push_back(word);
        word.clear();
      };
      while (at < text.size() && depth > 0) {
        const char inside = text[at];
        if (inside == '#') {
          endWord();
          while (at < text.size() && text[at] != '\n') advance();
        } else if (inside == '"') {
          // Up to the closing quote, blanks, parentheses and # are ordinary characters, so "a b"
          // stays one word. The word is not ended here but by the next separator.
          advance();
          while (at < text.size() && text[at] != '"') {
            word += text[at];
            advance();
          }
          if (at < text.size()) advance();
        } else if (inside == '(' || inside == ')') {
          depth += inside == '(' ? 1 : -1;
          endWord();
          advance();
        } else if (std::isspace(static_cast<unsigned char>(inside))) {
          endWord();
          advance();
        } else {
          word += inside;
          advance();
        }
      }
      commands.push_back(command);
    } else {
      advance();
    }
  }
  return commands;
}

// The CMake files of the tree, relative to the root, in order.
std::vector<fs::path> cmakeFiles(const fs::path& root) {
  std::vector<fs::path> files;
  for (auto entry = fs::recursive_directory_iterator(root);
       entry != fs::recursive_directory_iterator(); ++entry) {
    const fs::path relative = entry->path().lexically_relative(root);
    if (entry->is_directory()) {
      // Only the tests folder directly under the root is skipped, as the comparison is with the
      // whole relative path.
      if (include_rules::isLeftOut(entry->path()) || relative == "tests") {
        entry.disable_recursion_pending();
      }
    } else if (entry->path().filename() == "CMakeLists.txt" ||
               entry->path().extension() == ".cmake") {
      files.push_back(relative);
    }
  }
  // Directory order is unspecified. Sorting keeps the order of reports the same from run to run,
  // and also which declaration of a target is read first, which decides its layer.
  std::sort(files.begin(), files.end());
  return files;
}

// The layer a layer table knows that `relative` (a source, or a folder's own file) lies in.
std::optional<std::string> knownLayer(const fs::path& relative,
                                      const include_rules::LayerTable& table) {
  // layerOf names a layer for folders the table lacks as well, so the table has the last word: a
  // source in newfolder/ yields nothing.
  const std::string layer = include_rules::layerOf(relative);
  if (table.contains(layer)) return layer;
  return std::nullopt;
}

// A source as a CMake file in `folder` writes it, relative to the root; nothing when it is built.
std::optional<fs::path> sourcePath(std::string written, const fs::path& folder) {
  // These two prefixes stand for the root, so what follows is already relative to it and `folder`
  // must not be added.
  for (const char* prefix : {"${CMAKE_SOURCE_DIR}/", "${PROJECT_SOURCE_DIR}/"}) {
    if (written.starts_with(prefix)) return fs::path(written.substr(std::string(prefix).size()));
  }
  if (written.starts_with("${CMAKE_CURRENT_SOURCE_DIR}/")) {
    written = written.substr(std::string("${CMAKE_CURRENT_SOURCE_DIR}/").size());
  }
  // A variable that is still there, such as ${generated_font}, or a leading generator expression
  // has no path that can be known from the text. Otherwise vga.cpp written in machine/ becomes
  // machine/vga.cpp.
  if (written.find("${") != std::string::npos || written.find('$') == 0) return std::nullopt;
  return (folder / written).lexically_normal();
}

// Capitals and underscores only, so PUBLIC and DIRS are keywords while PNG::PNG is not, because of
// its colons. The empty word is ruled out first, since all_of is true for an empty range. A target
// named wholly in capitals would be taken for a keyword.
bool isKeyword(const std::string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isupper(static_cast<unsigned char>(c)) || c == '_';
  });
}

// What the CMake files say of one target.
struct Declared {
  // Unset until a declaration finds a layer of the table; the first one found stays.
  std::optional<std::string> layer;
  std::string aliasOf;
  bool imported = false;
};

// A link as it is read, before aliases are followed. It becomes a Link only after the last file,
// when the targets are known.
struct WrittenLink {
  std::string file;
  int line = 0;
  std::string from;
  std::string to;
};

}  // namespace

// Works in two passes: the files are read into `targets` and `written`, then each written link is
// resolved. A link may name a target that a later file declares, so resolving while reading would
// lose it.
std::vector<Link> declaredLinks(const fs::path& root) {
  // The table names every layer a target's sources may lie in.
  const include_rules::LayerTable& table = include_rules::allowedIncludes();
  std::map<std::string, Declared> targets;
  std::vector<WrittenLink> written;
  for (const fs::path& file : cmakeFiles(root)) {
    std::ifstream in(root / file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // An included *.cmake file runs in the folder of the CMakeLists.txt that includes it: the root.
    const fs::path folder = file.extension() == ".cmake" ? fs::path() : file.parent_path();
    // The fallback for targets whose sources tell nothing. The file name is added because layerOf
    // expects the path of a file, not of a folder.
    const std::optional<std::string> folderLayer = knownLayer(folder / "CMakeLists.txt", table);
    for (const Command& command : commandsOf(text)) {
      const auto& arguments = command.arguments;
      // The words of a function's head are parameter names, not targets, so the head is skipped;
      // the commands in its body are still read.
      if (arguments.empty() || command.name == "function" || command.name == "macro") continue;
      const std::string& name = arguments[0];
      // Tries the folders, then the sources, then the CMake file's own folder, and stops at the
      // first layer found. A library made of ${generated_font} in tools/make-font/ gets its layer
      // by the last step.
      const auto declare = [&](const std::vector<std::string>& sources,
                               const std::vector<std::string>& dirs) {
        Declared& target = targets[name];
        for (const std::string& dir : dirs) {
          // The made-up file name lets layerOf see host/web as a folder; without it the path would
          // read as a file directly in host/.
          if (!target.layer) target.layer = knownLayer(fs::path(dir) / "any.cpp", table);
        }
        for (const std::string& source : sources) {
          const auto path = sourcePath(source, folder);
          if (path && !target.layer) target.layer = knownLayer(*path, table);
        }
        if (!target.layer) target.layer = folderLayer;
      };
      // Drops words that name no target: keywords such as PRIVATE, and variables or generator
      // expressions, whose value the text does not give.
      const auto link = [&](const std::string& to) {
        if (to.find('$') == std::string::npos && !isKeyword(to)) {
          written.push_back({file.generic_string(), command.line, name, to});
        }
      };
      if (command.name == "add_library" || command.name == "add_executable") {
        if (std::find(arguments.begin(), arguments.end(), "IMPORTED") != arguments.end()) {
          // The target is recorded only so that links to it can be recognised and left out below.
          targets[name].imported = true;
        } else if (arguments.size() > 2 && arguments[1] == "ALIAS") {
          targets[name].aliasOf = arguments[2];
        } else {
          std::vector<std::string> sources;
          for (size_t i = 1; i < arguments.size(); ++i) {
            if (!isKeyword(arguments[i])) sources.push_back(arguments[i]);
          }
          declare(sources, {});
        }
      } else if (command.name == "target_link_libraries") {
        for (size_t i = 1; i < arguments.size(); ++i) link(arguments[i]);
      } else if (std::any_of(arguments.begin(), arguments.end(), [](const std::string& word) {
                   return word == "DIRS" || word == "FILES" || word == "LINKS";
                 })) {
        // A function of the project's own that declares a target: NAME DIRS ... FILES ... LINKS ...
        std::map<std::string, std::vector<std::string>> parts;
        // Words are gathered under the last keyword seen. For "x DIRS shot LINKS y z", DIRS holds
        // shot and LINKS holds y and z; a keyword that is absent gives an empty list.
        std::string keyword;
        for (size_t i = 1; i < arguments.size(); ++i) {
          if (isKeyword(arguments[i])) {
            keyword = arguments[i];
          } else {
            parts[keyword].push_back(arguments[i]);
          }
        }
        declare(parts["FILES"], parts["DIRS"]);
        for (const std::string& to : parts["LINKS"]) link(to);
      }
    }
  }
  // Follows an alias to the target behind it, so kopflos_program becomes kopflos_game. The limit
  // of eight steps ends the walk even if aliases name each other in a circle.
  const auto resolved = [&](std::string name) {
    for (int step = 0; step < 8 && targets.contains(name) && !targets[name].aliasOf.empty();
         ++step) {
      name = targets[name].aliasOf;
    }
    return name;
  };
  std::vector<Link> links;
  for (const WrittenLink& link : written) {
    const std::string to = resolved(link.to);
    if (!targets.contains(to) || targets[to].imported) continue;  // from outside the tree
    const std::string from = resolved(link.from);
    // A linking target that was never declared gets an empty entry here and so an empty layer,
    // which brokenRule reports.
    links.push_back({link.file, link.line, from, to, targets[from].layer.value_or(""),
                     targets[to].layer.value_or("")});
  }
  return links;
}

// The order of the checks matters: a missing layer comes first, since two empty layers would
// otherwise count as equal and pass.
std::string brokenRule(const Link& link, const include_rules::LayerTable& table) {
  if (link.fromLayer.empty() || link.toLayer.empty()) {
    return "every target's sources lie in a layer of the table";
  }
  if (link.fromLayer == link.toLayer) return {};
  const auto rule = table.find(link.fromLayer);
  if (rule == table.end()) {
    return "every layer has a rule in the table, and " + link.fromLayer + " has none";
  }
  if (rule->second.contains(link.toLayer) ||
      linkedOnly().contains({link.fromLayer, link.toLayer})) {
    return {};
  }
  // Names the table's layers only, so a pair allowed through linkedOnly() does not show in the
  // message.
  return link.fromLayer + " may link only " + include_rules::joined(rule->second) +
         " besides itself";
}

std::string describe(const Link& link, const std::string& rule) {
  std::ostringstream text;
  const auto layer = [](const std::string& name) { return name.empty() ? "no layer" : name; };
  text << link.file << ":" << link.line << ": " << link.from << " (" << layer(link.fromLayer)
       << ") links " << link.to << " (" << layer(link.toLayer)
       << "), which breaks the rule: " << rule;
  return text.str();
}

// `table` only judges the links; the layers themselves come from allowedIncludes() inside
// declaredLinks.
std::vector<std::string> checkLinks(const fs::path& root, const include_rules::LayerTable& table) {
  std::vector<std::string> found;
  for (const Link& link : declaredLinks(root)) {
    const std::string rule = brokenRule(link, table);
    if (!rule.empty()) found.push_back(describe(link, rule));
  }
  return found;
}

}  // namespace link_rules
