// What starting and waiting for a program does the same on every platform: the shell's words,
// the child's environment, the waits and the runs to an end.
#include "testkit/child_process.h"

#include <thread>

namespace testing_support {

ShellWords shellWords(const std::string& text) {
  ShellWords parsed;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  const auto finish = [&] {
    if (inWord) {
      if (word.starts_with('<')) {
        parsed.standardInput = word.substr(1);
      } else {
        parsed.words.push_back(word);
      }
    }
    // The word is cleared even when none was open, so runs of blanks add nothing: "a 'b c'  <in"
    // gives the words "a" and "b c" with standard input "in".
    word.clear();
    inWord = false;
  };
  for (const char c : text) {
    if (c == '\'') {
      quoted = !quoted;
      // An opening quote alone begins a word, which is how '' reaches finish() as an empty word
      // instead of being lost.
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\n')) {
      finish();
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last word has no blank after it to close it.
  finish();
  return parsed;
}

ChildOptions loggedTo(const std::vector<std::string>& environment, const fs::path& logFile) {
  ChildOptions options;
  options.setEnvironment = environment;
  options.standardOutput = logFile;
  options.errorToOutput = true;
  return options;
}

std::vector<std::string> changedEnvironment(const std::vector<std::string>& current,
                                            const ChildOptions& options) {
  std::vector<std::string> entries;
  for (const std::string& entry : current) {
    const std::string name = entry.substr(0, entry.find('='));
    bool dropped = false;
    for (const std::string& gone : options.unsetEnvironment) dropped = dropped || name == gone;
    for (const std::string& added : options.setEnvironment) {
      // The "=" keeps a longer name from matching: adding "PATHEXT=x" leaves an existing "PATH=y"
      // in place.
      dropped = dropped || added.starts_with(name + "=");
    }
    if (!dropped) entries.push_back(entry);
  }
  // Added after the filtering, so a name that is both unset and set ends up set.
  entries.insert(entries.end(), options.setEnvironment.begin(), options.setEnvironment.end());
  return entries;
}

ChildProcess::~ChildProcess() {
  if (started() && !ended()) {
    kill();
    waitFor(std::chrono::seconds(10));
  }
  release();
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds patience) {
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  // ended() is asked before the clock, so even a patience of zero looks at the child once.
  while (started() && !ended() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // status_ starts at -1, so finished_ has to tell a real status from a wait that ran out.
  if (!finished_) return std::nullopt;
  return status_;
}

void ChildProcess::stop() {
  if (!started() || ended()) return;
  askToEnd();
  // This tests whether there is a status, not its value: an exit status of 0 also spares the child
  // the kill.
  if (!waitFor(std::chrono::seconds(2))) {
    kill();
    waitFor(std::chrono::seconds(10));
  }
}

int runChild(const std::vector<std::string>& arguments, const ChildOptions& options,
             std::chrono::milliseconds patience) {
  ChildProcess child(arguments, options);
  if (!child.started()) return -1;
  if (const std::optional<int> status = child.waitFor(patience)) return *status;
  // Whatever status the kill leaves is dropped for timedOutStatus; the call can last ten seconds
  // beyond `patience`.
  child.kill();
  child.waitFor(std::chrono::seconds(10));
  return timedOutStatus;
}

}  // namespace testing_support
