// Fuzzes the key-script parser: the text parsed at once and read lazily must give the same words.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "session/script.h"

namespace {

// The exit status that a Stop for a bad word must carry; a Stop with another status counts as a
// finding.
constexpr int badScriptStatus = 2;

// The words a script gave before it ended, and the Stop that ended it early, if any.
struct Reading {
  std::vector<session::ScriptWord> words;
  std::optional<host::Stop> stop;
};

// Fills the caller's Reading instead of returning one, so the words read before a Stop is thrown
// are kept.
void readAll(session::Script& script, Reading& reading) {
  while (std::optional<session::ScriptWord> word = script.next()) reading.words.push_back(*word);
}

Reading parsedAtOnce(std::string_view text) {
  Reading reading;
  try {
    // Inside the try because parsing the whole text can already throw the Stop, before any word is
    // handed out.
    session::Script script = session::Script::fromText(text);
    readAll(script, reading);
  } catch (const host::Stop& stop) {
    reading.stop = stop;
  }
  return reading;
}

Reading readLazily(std::string_view text) {
  Reading reading;
  std::istringstream input{std::string(text)};
  // Made outside the try: only a Stop thrown while words are being read is recorded. The stream is
  // declared first and so outlives the script.
  session::Script script = session::Script::fromStream(input);
  try {
    readAll(script, reading);
  } catch (const host::Stop& stop) {
    reading.stop = stop;
  }
  return reading;
}

bool sameWord(const session::ScriptWord& a, const session::ScriptWord& b) {
  // The seconds are compared exactly, without a tolerance, since both readings start from the same
  // text.
  return a.kind == b.kind && a.biosWord == b.biosWord && a.seconds == b.seconds &&
         a.shotName == b.shotName && a.line == b.line;
}

void describe(const char* name, const Reading& reading) {
  std::fprintf(stderr, "%s: %zu words", name, reading.words.size());
  if (reading.stop) {
    std::fprintf(stderr, ", stopped with %d: %s", reading.stop->exitStatus,
                 reading.stop->reason.c_str());
  }
  std::fprintf(stderr, "\n");
}

[[noreturn]] void mismatch(const char* what, const Reading& atOnce, const Reading& lazily) {
  std::fprintf(stderr, "key script: %s\n", what);
  describe("parsed at once", atOnce);
  describe("read lazily", lazily);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Reading atOnce = parsedAtOnce(text);
  const Reading lazily = readLazily(text);

  for (const Reading* reading : {&atOnce, &lazily}) {
    if (reading->stop && reading->stop->exitStatus != badScriptStatus) {
      mismatch("a bad word did not stop with status 2", atOnce, lazily);
    }
  }
  // Past this test either both readings stopped or neither did, so looking at one is enough and
  // both reasons can be read below.
  if (atOnce.stop.has_value() != lazily.stop.has_value()) {
    mismatch("only one way of reading found a bad word", atOnce, lazily);
  }
  if (atOnce.stop) {
    // Parsing at once gives no words when one is bad; both must name the same bad word.
    if (atOnce.stop->reason != lazily.stop->reason) mismatch("different bad words", atOnce, lazily);
    // Leaves before the counts are compared, since they may rightly differ here: with a bad third
    // word, the lazy reading holds two words and the other none.
    return 0;
  }
  if (atOnce.words.size() != lazily.words.size()) {
    mismatch("different word counts", atOnce, lazily);
  }
  // The counts are equal by now, so one index is valid in both lists.
  for (size_t i = 0; i < atOnce.words.size(); ++i) {
    if (!sameWord(atOnce.words[i], lazily.words[i])) mismatch("a word differs", atOnce, lazily);
  }
  return 0;
}
