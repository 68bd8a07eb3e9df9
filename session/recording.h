// Recordings in the script language: key events at their moments, written and read back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/file_closer.h"
#include "host/host.h"
#include "session/script.h"

namespace session {

// The most key events of one moment a replay takes from its recording at once; the rest of
// the moment's events follow once these are handed over, so no file can fill the memory.
inline constexpr int mostEventsTakenAtOnce = 256;

// Turns a recording's key event words into key events at their moments, pairing each release
// with its press.
class RecordedEvents {
 public:
  // One key event and the moment it comes, in seconds since the start.
  struct Event {
    double atSeconds = 0;
    host::KeyEvent event;
  };

  // The event of a press or release word, at its moment after the one before; new key ids are
  // taken from `nextKeyId`. A moment the machine's clock cannot count throws host::Stop{2, ...}
  // naming `scriptName` and the word's line.
  Event take(const ScriptWord& word, int& nextKeyId, const std::string& scriptName);

  // The moment the longest held of the keys still down went down, if one is.
  std::optional<double> heldSinceSeconds() const;

 private:
  // A key down and not yet up: its BIOS word, its key id and when it went down.
  struct HeldKey {
    uint16_t biosWord = 0;
    int keyId = 0;
    double downSeconds = 0;
  };
  // No keyboard holds more keys at once; a file that presses more forgets the oldest, so that
  // no file can make the list grow without end.
  static constexpr std::size_t mostHeldKeys = 64;

  double lastSeconds_ = 0;
  std::vector<HeldKey> held_;  // in the order they went down
};

// Writes a session's key events as a recording, each at once, so a run that ends any way keeps
// what it had.
class RecordingWriter {
 public:
  // Creates the file at `path` and writes the header with the machine's starting time of day;
  // a file that cannot be written throws host::Stop{1, ...}.
  RecordingWriter(const std::string& path, double timeOfDaySeconds);

  // Writes a key going down or up `steps` recording steps after the event before.
  void event(bool down, uint16_t biosWord, int64_t steps);

  // Writes that the session ended at the machine's time `machineSeconds`, and closes the file;
  // a failed write throws host::Stop{1, ...}.
  void close(double machineSeconds);

  // The recording written so far, ended as close() would end it at `machineSeconds`; empty once
  // the file cannot be read back.
  std::string soFar(double machineSeconds) const;

 private:
  // The words that end the recording at the machine's time `machineSeconds`.
  std::string endWords(double machineSeconds) const;
  // Throws host::Stop{1, ...} naming the file and the reason.
  [[noreturn]] void fail();

  std::unique_ptr<std::FILE, host::FileCloser> file_;
  std::string path_;
  int keysDown_ = 0;
};

}  // namespace session
