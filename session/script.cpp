// Reads and parses the words of a key script.
#include "session/script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "host/host.h"
#include "host/pc_keys.h"
#include "host/time_of_day.h"

namespace session {
namespace {

// No good word comes near this length; reading stops there, so an endless word (standard input
// of NUL bytes) ends the run instead of being read for ever.
constexpr std::size_t maxWordLength = 256;
// The most white space and comment bytes before a word, so an endless run of them ends too.
constexpr std::size_t maxGapBytes = std::size_t{1} << 20;

[[noreturn]] void badWord(std::string_view scriptName, int line, std::string_view what,
                          std::string_view word) {
  throw host::Stop{2, std::string(scriptName) + " line " + std::to_string(line) + ": " +
                          std::string(what) + " '" + host::printableWord(word) + "'"};
}

// A whole decimal number; strtod, as not every C++ library reads a double with from_chars.
std::optional<double> parseNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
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
  return parseNumber(text);
}

// Seconds that the machine's clock can count to; `what` says which word is refused.
double machineSeconds(std::optional<double> seconds, std::string_view scriptName, int line,
                      std::string_view word, std::string_view what) {
  if (!seconds) badWord(scriptName, line, what, word);
  if (*seconds >= host::longestMachineSeconds) {
    badWord(scriptName, line, "a time the machine's clock cannot count (2^32 s or more) in", word);
  }
  return *seconds;
}

// The machine's time as a recording's end: writes it, a decimal number with an exponent at most
// ("%.17g"); no sign, hexadecimal, infinity or blank.
std::optional<double> parseEndSeconds(std::string_view text) {
  const std::size_t exponent = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, exponent);
  if (!parseSeconds(mantissa)) return std::nullopt;
  if (exponent != std::string_view::npos) {
    std::string_view power = text.substr(exponent + 1);
    if (!power.empty() && (power[0] == '-' || power[0] == '+')) power.remove_prefix(1);
    if (power.empty() || power.find_first_not_of("0123456789") != std::string_view::npos) {
      return std::nullopt;
    }
  }
  return parseNumber(text);
}

// The clock word's time of day, exactly as a recording writes it: HH:MM:SS with an optional
// fraction of the second.
std::optional<double> parseClockWord(std::string_view text) {
  const auto digitsAt = [&](std::size_t at) {
    return at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) &&
           std::isdigit(static_cast<unsigned char>(text[at + 1]));
  };
  if (text.size() < 8 || !digitsAt(0) || text[2] != ':' || !digitsAt(3) || text[5] != ':' ||
      !digitsAt(6)) {
    return std::nullopt;
  }
  const std::string_view fraction = text.substr(8);
  if (!fraction.empty() &&
      (fraction[0] != '.' || fraction.size() < 2 ||
       fraction.find_first_not_of("0123456789", 1) != std::string_view::npos)) {
    return std::nullopt;
  }
  return host::parseTimeOfDay(std::string(text));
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
std::optional<std::pair<std::string, int>> readRawWord(ScriptReader& input, int& line) {
  int c = 0;
  std::size_t gapBytes = 0;
  auto gapByte = [&] {
    if (++gapBytes > maxGapBytes) {
      throw host::Stop{2, input.name() + " line " + std::to_string(line) +
                              ": a megabyte of blanks and comments without a word"};
    }
  };
  while (true) {
    c = input.get();
    if (c < 0) return std::nullopt;
    gapByte();
    if (c == '\n') {
      ++line;
    } else if (c == '#') {
      while ((c = input.get()) >= 0 && c != '\n') gapByte();
      if (c == '\n') ++line;
    } else if (!std::isspace(c)) {
      break;
    }
  }
  const int wordLine = line;
  std::string word(1, static_cast<char>(c));
  // Reads no further than the one character that ends the word, so a word typed by another
  // program is acted on as soon as it is complete.
  while ((c = input.get()) >= 0) {
    if (c == '#') {
      input.unget();
      break;
    }
    if (std::isspace(c)) {
      if (c == '\n') ++line;
      break;
    }
    word += static_cast<char>(c);
    if (word.size() >= maxWordLength) {
      badWord(input.name(), wordLine, "word too long", std::string_view(word).substr(0, 40));
    }
  }
  return std::pair{std::move(word), wordLine};
}

}  // namespace

namespace {

// A recorded key event: STEPS+KEY (down) or STEPS-KEY (up).
std::optional<ScriptWord> parseRecordedEvent(std::string_view word) {
  const auto sign = word.find_first_of("+-");
  if (sign == 0 || sign == std::string_view::npos || sign > 12) return std::nullopt;
  ScriptWord parsed;
  const auto [end, error] = std::from_chars(word.data(), word.data() + sign, parsed.steps);
  if (error != std::errc() || end != word.data() + sign) return std::nullopt;
  const auto key = host::scriptKeyWord(word.substr(sign + 1));
  if (!key) return std::nullopt;
  parsed.kind = word[sign] == '+' ? ScriptWord::Kind::press : ScriptWord::Kind::release;
  parsed.biosWord = *key;
  return parsed;
}

}  // namespace

ScriptWord parseScriptWord(std::string_view word, int line, std::string_view scriptName) {
  ScriptWord parsed;
  parsed.line = line;
  if (word.size() >= maxWordLength) badWord(scriptName, line, "word too long", word.substr(0, 40));
  if (const auto key = host::scriptKeyWord(word)) {
    parsed.kind = ScriptWord::Kind::key;
    parsed.biosWord = *key;
    return parsed;
  }
  if (word.starts_with("wait:")) {
    parsed.seconds =
        machineSeconds(parseSeconds(word.substr(5)), scriptName, line, word, "bad seconds in");
    parsed.kind = ScriptWord::Kind::wait;
    return parsed;
  }
  if (word.starts_with("hold:")) {
    // The seconds follow the last colon, so the key itself may be ':'.
    const std::string_view rest = word.substr(5);
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos) {
      badWord(scriptName, line, "hold needs KEY:SECONDS in", word);
    }
    const auto key = host::scriptKeyWord(rest.substr(0, colon));
    if (!key) badWord(scriptName, line, "unknown key in", word);
    parsed.seconds = machineSeconds(parseSeconds(rest.substr(colon + 1)), scriptName, line, word,
                                    "bad seconds in");
    if (parsed.seconds > longestHeldKeySeconds) {
      badWord(scriptName, line, "a key held longer than an hour (3600 s) in", word);
    }
    parsed.kind = ScriptWord::Kind::hold;
    parsed.biosWord = *key;
    return parsed;
  }
  if (std::isdigit(static_cast<unsigned char>(word[0]))) {
    std::optional<ScriptWord> event = parseRecordedEvent(word);
    if (!event) badWord(scriptName, line, "bad key event", word);
    event->line = line;
    return *event;
  }
  if (word.starts_with("recording:")) {
    const std::string_view number = word.substr(10);
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), parsed.version);
    if (error != std::errc() || end != number.data() + number.size() || parsed.version < 1) {
      badWord(scriptName, line, "bad recording format in", word);
    }
    if (parsed.version > recordingFormatVersion) {
      throw host::Stop{2, std::string(scriptName) + " line " + std::to_string(line) +
                              ": a recording of format " + std::to_string(parsed.version) +
                              ", newer than this Kopflos reads (" +
                              std::to_string(recordingFormatVersion) + ")"};
    }
    parsed.kind = ScriptWord::Kind::recording;
    return parsed;
  }
  if (word.starts_with("end:")) {
    parsed.seconds =
        machineSeconds(parseEndSeconds(word.substr(4)), scriptName, line, word, "bad end in");
    parsed.kind = ScriptWord::Kind::end;
    return parsed;
  }
  if (word.starts_with("clock:")) {
    const auto seconds = parseClockWord(word.substr(6));
    if (!seconds) badWord(scriptName, line, "clock wants HH:MM:SS.ss in", word);
    parsed.kind = ScriptWord::Kind::clock;
    parsed.seconds = *seconds;
    return parsed;
  }
  if (word.starts_with("shot:")) {
    const std::string_view name = word.substr(5);
    if (!isShotName(name)) badWord(scriptName, line, "bad shot name in", word);
    parsed.kind = ScriptWord::Kind::shot;
    parsed.shotName = std::string(name);
    return parsed;
  }
  badWord(scriptName, line, "unknown word", word);
}

Script::Script() = default;
Script::~Script() = default;
Script::Script(Script&&) noexcept = default;
Script& Script::operator=(Script&&) noexcept = default;

Script Script::fromText(std::string_view text) {
  std::istringstream input{std::string(text)};
  const std::unique_ptr<ScriptReader> reader = streamReader(input);
  Script script;
  int line = 1;
  while (auto raw = readRawWord(*reader, line)) {
    script.parsed_.push_back(parseScriptWord(raw->first, raw->second));
  }
  return script;
}

Script Script::fromFile(const std::string& path, const std::string& what, int stopDescriptor) {
  Script script;
  script.reader_ = openScriptFile(path, what, stopDescriptor);
  script.readsAhead_ = true;
  return script;
}

Script Script::fromStandardInput() {
  Script script;
  script.reader_ = standardInputReader();
  return script;
}

Script Script::fromStream(std::istream& input) {
  Script script;
  script.reader_ = streamReader(input);
  return script;
}

std::optional<ScriptWord> Script::readWord() {
  const auto raw = readRawWord(*reader_, line_);
  if (!raw) return std::nullopt;
  return parseScriptWord(raw->first, raw->second, reader_->name());
}

std::optional<ScriptWord> Script::next() {
  if (!reader_) {
    if (parsed_.empty()) return std::nullopt;
    ScriptWord word = std::move(parsed_.front());
    parsed_.pop_front();
    return word;
  }
  if (!ahead_) return readWord();
  Ahead ahead = std::move(*ahead_);
  ahead_.reset();
  if (ahead.failure) throw *ahead.failure;
  return std::move(ahead.word);
}

const ScriptWord* Script::peek() {
  if (!reader_) return parsed_.empty() ? nullptr : &parsed_.front();
  if (!readsAhead_) return nullptr;
  if (!ahead_) {
    // A word that will not parse is said when it is taken, so the run plays up to it.
    Ahead ahead;
    try {
      ahead.word = readWord();
    } catch (const host::Stop& stop) {
      ahead.failure = stop;
    }
    ahead_ = std::move(ahead);
  }
  return ahead_->word ? &*ahead_->word : nullptr;
}

}  // namespace session
