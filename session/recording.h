// Recordings in the script language: key events at their moments, written and read back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/host.h"
#include "session/script.h"

namespace host {

// Turns a recording's key event words into key events at their moments, pairing each release
// with its press.
class RecordedEvents {
 public:
  // One key event and the moment it comes, in seconds since the start.
  struct Event {
    double atSeconds = 0;
    KeyEvent event;
  };

  // The event of a press or release word, at its moment after the one before; new key ids are
  // taken from `nextKeyId`.
  Event take(const ScriptWord& word, int& nextKeyId);

 private:
  double lastSeconds_ = 0;
  std::vector<std::pair<uint16_t, int>> held_;  // BIOS word -> key id of the keys held down
};

// Writes a session's key events as a recording, each at once, so a run that ends any way keeps
// what it had.
class RecordingWriter {
 public:
  // Creates the file at `path` and writes the header with the machine's starting time of day;
  // a file that cannot be written throws Stop{1, ...}.
  RecordingWriter(const std::string& path, double timeOfDaySeconds);

  // Writes a key going down or up `steps` recording steps after the event before.
  void event(bool down, uint16_t biosWord, int64_t steps);

  // Writes that the session ended at the machine's time `machineSeconds`, and closes the file;
  // a failed write throws Stop{1, ...}.
  void close(double machineSeconds);

  // The recording written so far, ended as close() would end it at `machineSeconds`; empty once
  // the file cannot be read back.
  std::string soFar(double machineSeconds) const;

 private:
  // The words that end the recording at the machine's time `machineSeconds`.
  std::string endWords(double machineSeconds) const;
  // Throws Stop{1, ...} naming the file and the reason.
  [[noreturn]] void fail();

  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::string path_;
  int keysDown_ = 0;
};

}  // namespace host
