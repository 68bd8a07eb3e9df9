// The key script of a headless run: its words, how they are read, and what they mean.
#pragma once

#include <cstdint>
#include <deque>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// One script word, parsed.
struct ScriptWord {
  // What the word asks for.
  enum class Kind {
    key,   // type a key
    hold,  // press a key and release it `seconds` later
    wait,  // let `seconds` pass before the next word
    shot,  // write the screen to `shotName`.png
  };
  Kind kind = Kind::key;
  uint16_t biosWord = 0;  // key and hold: the key's BIOS buffer word
  double seconds = 0;     // hold and wait
  std::string shotName;   // shot
  int line = 0;           // the script line the word stands on, for messages
};

// Parses one word that stands on `line`; a word it does not know throws Stop{2, ...}.
ScriptWord parseScriptWord(std::string_view word, int line);

// The BIOS word of a key as a script names it: one character or a bracketed name like <esc>.
std::optional<uint16_t> scriptKeyWord(std::string_view key);

// The words of a script, in order, either parsed all at once or read one by one as they are needed.
class Script {
 public:
  // An empty script.
  Script() = default;

  // Parses the whole `text` now; a bad word throws Stop{2, ...}.
  static Script fromText(std::string_view text);

  // Reads and parses the file at `path` now; an unreadable file or a bad word throws Stop{2, ...}.
  static Script fromFile(const std::string& path);

  // Reads words from `input` only as they are asked for, so another program can play
  // interactively; `input` must outlive the script.
  static Script fromStream(std::istream& input);

  // The next word, or none when the script is used up; a bad word read lazily throws Stop{2, ...}.
  std::optional<ScriptWord> next();

  // The next word of a script parsed at once, without taking it; none for one read lazily (its
  // reader is asked for a word only when the word is needed).
  const ScriptWord* peekParsed() const {
    return lazyInput_ || parsed_.empty() ? nullptr : &parsed_.front();
  }

 private:
  std::deque<ScriptWord> parsed_;
  std::istream* lazyInput_ = nullptr;
  int lazyLine_ = 1;
};

}  // namespace host
