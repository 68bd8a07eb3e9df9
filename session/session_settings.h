// What a session plays, records and captures around a host; an empty path means none.
#pragma once

#include <istream>
#include <optional>
#include <string>

namespace session {

// Every file a session reads or writes besides what the host itself shows and sounds.
struct SessionSettings {
  std::string scriptPath;                 // the key script's file, or "-" for standard input
  std::optional<std::string> scriptText;  // the script itself, used in place of `scriptPath`
  std::istream* standardInput = nullptr;  // read in place of the process's standard input
  std::string replayPath;  // a recording whose key events play in place of the keyboard's
  std::string recordPath;  // the session's live key events are written here as a recording
  double recordTimeOfDaySeconds = 0;   // the machine's time of day at start, for that header
  std::string shotsDir;                // where shot: words write NAME.png
  std::string transcriptPath;          // one line per printed text
  std::string audioDir;                // one WAV per sound
  std::string portTracePath;           // every port access
  std::optional<double> clockSeconds;  // the starting time of day, when the command line set it
};

}  // namespace session
