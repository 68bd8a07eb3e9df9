// Recorded key events: their moments on the recording's grid, and the file they are written to.
#include "session/recording.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/native_file.h"
#include "host/time_of_day.h"

namespace session {

RecordedEvents::Event RecordedEvents::take(const ScriptWord& word, int& nextKeyId,
                                           const std::string& scriptName) {
  lastSeconds_ = host::keyGridMoment(lastSeconds_, word.steps);
  if (lastSeconds_ >= host::longestMachineSeconds) {
    throw host::Stop{2, scriptName + " line " + std::to_string(word.line) +
                            ": a key event later than the machine's clock counts (2^32 s)"};
  }
  const bool down = word.kind == ScriptWord::Kind::press;
  int keyId = 0;
  if (down) {
    keyId = nextKeyId++;
    if (held_.size() == mostHeldKeys) held_.erase(held_.begin());
    held_.push_back(HeldKey{word.biosWord, keyId, lastSeconds_});
  } else if (const auto held =
                 std::find_if(held_.begin(), held_.end(),
                              [&](const HeldKey& key) { return key.biosWord == word.biosWord; });
             held != held_.end()) {
    keyId = held->keyId;
    held_.erase(held);
  } else {
    keyId = nextKeyId++;
  }
  return Event{lastSeconds_,
               host::KeyEvent{.down = down, .keyId = keyId, .biosWord = word.biosWord}};
}

std::optional<double> RecordedEvents::heldSinceSeconds() const {
  if (held_.empty()) return std::nullopt;
  return held_.front().downSeconds;
}

RecordingWriter::RecordingWriter(const std::string& path, double timeOfDaySeconds)
    : file_(host::openFile(host::pathFromUtf8(path), "wb")), path_(path) {
  if (!file_) fail();
  const std::string header = "recording:" + std::to_string(recordingFormatVersion) +
                             " clock:" + host::formatTimeOfDay(timeOfDaySeconds) + "\n";
  if (std::fputs(header.c_str(), file_.get()) < 0 || std::fflush(file_.get()) != 0) fail();
}

void RecordingWriter::event(bool down, uint16_t biosWord, int64_t steps) {
  if (!file_) return;
  keysDown_ = std::max(0, keysDown_ + (down ? 1 : -1));
  // A line a stroke: it ends once no key is held.
  const std::string word = std::to_string(steps) + (down ? "+" : "-") +
                           host::scriptKeyName(biosWord) + (keysDown_ == 0 ? "\n" : " ");
  if (std::fputs(word.c_str(), file_.get()) < 0 || std::fflush(file_.get()) != 0) fail();
}

std::string RecordingWriter::endWords(double machineSeconds) const {
  // Seventeen digits read back as the very same number.
  char number[40];
  std::snprintf(number, sizeof number, "%.17g", machineSeconds);
  return (keysDown_ > 0 ? "\nend:" : "end:") + std::string(number) + "\n";
}

std::string RecordingWriter::soFar(double machineSeconds) const {
  std::ifstream written(path_, std::ios::binary);
  if (!written) return "";
  std::string text{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
  // Once closed, the file holds its end already.
  return file_ ? text + endWords(machineSeconds) : text;
}

void RecordingWriter::close(double machineSeconds) {
  if (!file_) return;
  const std::string word = endWords(machineSeconds);
  if (std::fputs(word.c_str(), file_.get()) < 0) fail();
  if (std::fclose(file_.release()) != 0) fail();
}

void RecordingWriter::fail() {
  const int error = errno;
  file_.reset();
  throw host::Stop{1, "cannot write recording '" + path_ + "': " + std::strerror(error)};
}

}  // namespace session
