// The key script language: its words, how they are read, and what they mean.
#pragma once

#include <cstdint>
#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"
#include "host/pc_keys.h"
#include "session/script_reader.h"

namespace session {

// One script word, parsed.
struct ScriptWord {
  // What the word asks for.
  enum class Kind {
    key,   // type a key
    hold,  // press a key and release it `seconds` later
    wait,  // let `seconds` pass before the next word
    shot,  // write the screen to `shotName`.png
    // A recording's words: a key goes down or up `steps` steps of host::keyGridSeconds after the
    // recording's last key event (or its start), wherever the program is then.
    press,
    release,
    recording,  // the recording's format `version`; stands first
    clock,      // the time of day the recorded machine started at, in `seconds`; stands first
    end,        // the recorded session ended at the machine's time `seconds`: its window closed
  };
  Kind kind = Kind::key;
  uint16_t biosWord = 0;  // key, hold, press and release: the key's BIOS buffer word
  double seconds = 0;     // hold and wait; clock: seconds since midnight
  int64_t steps = 0;      // press and release
  int version = 0;        // recording
  std::string shotName;   // shot
  int line = 0;           // the script line the word stands on, for messages
};

// The longest a script or recording may hold a key down headless: each of its repeats is a
// turn of the program's loop, and an hour of them already takes the runner a good second.
inline constexpr double longestHeldKeySeconds = 3600;
// The newest recording format this program reads and writes.
inline constexpr int recordingFormatVersion = 1;

// Whether the word is a recorded key event.
inline bool isRecordedEvent(const ScriptWord& word) {
  return word.kind == ScriptWord::Kind::press || word.kind == ScriptWord::Kind::release;
}

// Parses one word that stands on `line` of the script `scriptName` names; a word it does not know
// throws host::Stop{2, ...}.
ScriptWord parseScriptWord(std::string_view word, int line, std::string_view scriptName = "script");

// The words of a script, in order: parsed all at once from a text, or read one by one as they
// are needed from a file, standard input or a stream.
class Script {
 public:
  // An empty script.
  Script();
  ~Script();
  Script(Script&&) noexcept;
  Script& operator=(Script&&) noexcept;

  // Parses the whole `text` now; a bad word throws host::Stop{2, ...}.
  static Script fromText(std::string_view text);

  // Opens the file at `path`, whose words are read as they are needed, one ahead; a file that
  // cannot be opened or read throws host::Stop{2, ...} now, a bad word when it is taken; messages
  // call it `what` ("script", "recording"); once `stopDescriptor` turns readable, the script ends
  // where a read would wait.
  static Script fromFile(const std::string& path, const std::string& what = "script",
                         int stopDescriptor = -1);

  // Reads words from the process's standard input only as they are asked for, so another
  // program can play interactively.
  static Script fromStandardInput();

  // Reads words from `input` only as they are asked for; `input` must outlive the script.
  static Script fromStream(std::istream& input);

  // The next word, or none when the script is used up; a bad word, an endless one or a failed
  // read throws host::Stop{2, ...}.
  std::optional<ScriptWord> next();

  // What messages call the script: "script", or "script 'FILE'".
  std::string name() const { return reader_ ? reader_->name() : "script"; }

  // The next word without taking it, for a text or a file; none at the end, at a word that
  // will not parse (next() throws for it), and always for standard input or a stream (their
  // reader is asked for a word only when the word is needed).
  const ScriptWord* peek();

 private:
  // Reads and parses the reader's next word.
  std::optional<ScriptWord> readWord();

  // The word read ahead of a file: the word (none at the end), or why it could not be read.
  struct Ahead {
    std::optional<ScriptWord> word;
    std::optional<host::Stop> failure;
  };

  std::deque<ScriptWord> parsed_;
  std::unique_ptr<ScriptReader> reader_;
  bool readsAhead_ = false;
  std::optional<Ahead> ahead_;
  int line_ = 1;
};

}  // namespace session
