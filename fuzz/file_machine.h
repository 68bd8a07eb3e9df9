// One machine kept for a whole fuzz run, whose current directory holds the input as a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "fuzz/quiet_host.h"
#include "machine/machine.h"

namespace fuzz_support {

// A temporary directory made once per process and removed when the process ends normally.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  // Where the directory is.
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A machine attached to the platform in the 320x200 mode, its current directory a fresh one.
class FileMachine {
 public:
  FileMachine();
  ~FileMachine();
  FileMachine(const FileMachine&) = delete;
  FileMachine& operator=(const FileMachine&) = delete;

  // Starts an input: a blank screen with the text cursor at the top (so a runtime error's
  // message never scrolls it), and the file `name` in the current directory holding the bytes.
  void startInput(std::string_view name, const uint8_t* data, size_t sizeBytes);
  // Closes whatever the parser left open (a runtime error unwinds past its closeFile).
  void closeFiles();

 private:
  TemporaryDirectory directory_;
  QuietHost host_;
  machine::Machine machine_;
};

// The one FileMachine of this process, made at its first use.
FileMachine& fileMachine();

}  // namespace fuzz_support
