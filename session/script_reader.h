// Where the bytes of a key script come from: a file, the process's standard input, or a stream.
#pragma once

#include <istream>
#include <memory>
#include <string>

namespace session {

// Hands out a script's bytes one at a time, reading more only when they are needed.
class ScriptReader {
 public:
  virtual ~ScriptReader() = default;

  // The next byte (0 to 255), or -1 at the end; a failed read throws host::Stop{2, ...}.
  virtual int get() = 0;
  // Gives back the byte the last get() returned, so the next get() returns it again.
  virtual void unget() = 0;
  // How the script is named in messages: "script 'FILE'", or "script" when it has no name.
  virtual std::string name() const { return "script"; }
};

// Opens the file at `path` and reads its first block now, so that a missing, unreadable or
// folder script stops the start with host::Stop{2, ...}; messages call it `what` ("script",
// "recording") and its path. Once `stopDescriptor` (if not -1) turns readable, a read that
// would wait ends the script instead.
std::unique_ptr<ScriptReader> openScriptFile(const std::string& path,
                                             const std::string& what = "script",
                                             int stopDescriptor = -1);

// Reads the process's standard input (descriptor 0) as it comes.
std::unique_ptr<ScriptReader> standardInputReader();

// Reads `input`, which must outlive the reader; a stream gone bad counts as a failed read.
std::unique_ptr<ScriptReader> streamReader(std::istream& input);

}  // namespace session
