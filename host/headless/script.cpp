// Reads and parses the words of a headless key script.
#include "host/headless/script.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "host/host.h"
#include "host/pc_keys.h"

namespace host {
namespace {

// Longer words are cut when read; no good word comes near this.
constexpr std::size_t maxWordLength = 256;

struct NamedKey {
  std::string_view name;
  uint16_t biosWord;
};

constexpr std::array namedKeys = {
    NamedKey{"<up>", keyUp},       NamedKey{"<down>", keyDown}, NamedKey{"<left>", keyLeft},
    NamedKey{"<right>", keyRight}, NamedKey{"<esc>", keyEsc},   NamedKey{"<space>", keySpace},
    NamedKey{"<enter>", keyEnter},
};

// The word as it can be shown in a message: bytes that do not print are written as \xNN.
std::string printable(std::string_view word) {
  std::string shown;
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      constexpr char hex[] = "0123456789abcdef";
      shown += "\\x";
      shown += hex[byte >> 4];
      shown += hex[byte & 0xF];
    }
  }
  return shown;
}

[[noreturn]] void badWord(int line, std::string_view what, std::string_view word) {
  throw Stop{2, "script line " + std::to_string(line) + ": " + std::string(what) + " '" +
                    printable(word) + "'"};
}

// Seconds as the script writes them: digits with at most one decimal point, never negative.
std::optional<double> parseSeconds(std::string_view text) {
  int digits = 0;
  int points = 0;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1) return std::nullopt;
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds)) {
    return std::nullopt;
  }
  return seconds;
}

// A shot name stays inside the shots directory: no slashes, and not a name made only of dots.
bool isShotName(std::string_view name) {
  if (name.empty() || name.find_first_not_of('.') == std::string_view::npos) return false;
  for (const char c : name) {
    const bool allowed =
        std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

// The next word of `input` and the line it stands on; skips white space and comments.
std::optional<std::pair<std::string, int>> readRawWord(std::istream& input, int& line) {
  int c = 0;
  while (true) {
    c = input.get();
    if (c == std::char_traits<char>::eof()) return std::nullopt;
    if (c == '\n') {
      ++line;
    } else if (c == '#') {
      while ((c = input.get()) != std::char_traits<char>::eof() && c != '\n') {
      }
      if (c == '\n') ++line;
    } else if (!std::isspace(c)) {
      break;
    }
  }
  const int wordLine = line;
  std::string word(1, static_cast<char>(c));
  // Reads no further than the one character that ends the word, so a word typed by another
  // program is acted on as soon as it is complete.
  while ((c = input.get()) != std::char_traits<char>::eof()) {
    if (c == '#') {
      input.unget();
      break;
    }
    if (std::isspace(c)) {
      if (c == '\n') ++line;
      break;
    }
    if (word.size() < maxWordLength) word += static_cast<char>(c);
  }
  return std::pair{std::move(word), wordLine};
}

}  // namespace

std::optional<uint16_t> scriptKeyWord(std::string_view key) {
  if (key.size() == 1) return biosWordForCharacter(key[0]);
  for (const NamedKey& named : namedKeys) {
    if (key == named.name) return named.biosWord;
  }
  return std::nullopt;
}

ScriptWord parseScriptWord(std::string_view word, int line) {
  ScriptWord parsed;
  parsed.line = line;
  if (word.size() >= maxWordLength) badWord(line, "word too long", word.substr(0, 40));
  if (const auto key = scriptKeyWord(word)) {
    parsed.kind = ScriptWord::Kind::key;
    parsed.biosWord = *key;
    return parsed;
  }
  if (word.starts_with("wait:")) {
    const auto seconds = parseSeconds(word.substr(5));
    if (!seconds) badWord(line, "bad seconds in", word);
    parsed.kind = ScriptWord::Kind::wait;
    parsed.seconds = *seconds;
    return parsed;
  }
  if (word.starts_with("hold:")) {
    // The seconds follow the last colon, so the key itself may be ':'.
    const std::string_view rest = word.substr(5);
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos) badWord(line, "hold needs KEY:SECONDS in", word);
    const auto key = scriptKeyWord(rest.substr(0, colon));
    if (!key) badWord(line, "unknown key in", word);
    const auto seconds = parseSeconds(rest.substr(colon + 1));
    if (!seconds) badWord(line, "bad seconds in", word);
    parsed.kind = ScriptWord::Kind::hold;
    parsed.biosWord = *key;
    parsed.seconds = *seconds;
    return parsed;
  }
  if (word.starts_with("shot:")) {
    const std::string_view name = word.substr(5);
    if (!isShotName(name)) badWord(line, "bad shot name in", word);
    parsed.kind = ScriptWord::Kind::shot;
    parsed.shotName = std::string(name);
    return parsed;
  }
  badWord(line, "unknown word", word);
}

Script Script::fromText(std::string_view text) {
  std::istringstream input{std::string(text)};
  Script script;
  int line = 1;
  while (auto raw = readRawWord(input, line)) {
    script.parsed_.push_back(parseScriptWord(raw->first, raw->second));
  }
  return script;
}

Script Script::fromFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    throw Stop{2, "cannot read script '" + path + "': it is a directory"};
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw Stop{2, "cannot read script '" + path + "': " + std::strerror(errno)};
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) throw Stop{2, "cannot read script '" + path + "': read failed"};
  return fromText(text);
}

Script Script::fromStream(std::istream& input) {
  Script script;
  script.lazyInput_ = &input;
  return script;
}

std::optional<ScriptWord> Script::next() {
  if (lazyInput_ != nullptr) {
    const auto raw = readRawWord(*lazyInput_, lazyLine_);
    if (!raw) return std::nullopt;
    return parseScriptWord(raw->first, raw->second);
  }
  if (parsed_.empty()) return std::nullopt;
  ScriptWord word = std::move(parsed_.front());
  parsed_.pop_front();
  return word;
}

}  // namespace host
