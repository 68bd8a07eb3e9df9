// The port trace of a session: every I/O access the program makes, one line each.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "host/file_closer.h"

namespace session {

// Writes `out 0a 05` and `in 08 02` lines; a run of identical reads becomes one line ending
// ` x COUNT`, so a program polling a port does not fill the disk.
class PortTrace {
 public:
  // Creates (or empties) the file at `path`; failing that, throws host::Stop{1, ...}.
  explicit PortTrace(const std::string& path);
  // Writes the pending run of reads and closes the file, unless close() did.
  ~PortTrace();
  PortTrace(const PortTrace&) = delete;
  PortTrace& operator=(const PortTrace&) = delete;

  // Records one access: a write or a read of `value` at `port`; a failed write throws
  // host::Stop{1, ...}.
  void access(bool isWrite, uint16_t port, uint8_t value);

  // Writes the pending run of reads and closes the file; a failure throws host::Stop{1, ...}.
  // Nothing is written after it.
  void close();

 private:
  // Writes the line of the pending run of reads, if there is one.
  void endRun();
  // Checks what fprintf returned: a negative count is a failed write.
  void check(int result);
  // Throws the host::Stop that names the file and the reason, and writes nothing more.
  [[noreturn]] void fail();

  std::string path_;
  std::unique_ptr<std::FILE, host::FileCloser> file_;
  uint16_t runPort_ = 0;
  uint8_t runValue_ = 0;
  uint64_t runCount_ = 0;  // identical reads in a row not yet written; 0 when none
};

}  // namespace session
