// Writes the port trace of a session, folding repeated reads into one line.
#include "session/port_trace.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "host/host.h"
#include "host/native_file.h"

namespace session {

PortTrace::PortTrace(const std::string& path)
    : path_(path), file_(host::openFile(host::pathFromUtf8(path), "wb")) {
  if (!file_) fail();
}

PortTrace::~PortTrace() {
  if (!file_) return;
  // A destructor must not throw; a trace cut short is still said.
  try {
    close();
  } catch (const host::Stop& stop) {
    std::fprintf(stderr, "%s\n", stop.reason.c_str());
  }
}

void PortTrace::access(bool isWrite, uint16_t port, uint8_t value) {
  if (!file_) return;
  if (!isWrite && runCount_ > 0 && port == runPort_ && value == runValue_) {
    ++runCount_;
    return;
  }
  endRun();
  if (isWrite) {
    check(std::fprintf(file_.get(), "out %02x %02x\n", port, value));
  } else {
    runPort_ = port;
    runValue_ = value;
    runCount_ = 1;
  }
}

void PortTrace::close() {
  if (!file_) return;
  endRun();
  if (std::fclose(file_.release()) != 0) fail();
}

void PortTrace::endRun() {
  if (runCount_ == 0) return;
  const uint64_t count = runCount_;
  runCount_ = 0;
  if (count == 1) {
    check(std::fprintf(file_.get(), "in %02x %02x\n", runPort_, runValue_));
  } else {
    check(std::fprintf(file_.get(), "in %02x %02x x %" PRIu64 "\n", runPort_, runValue_, count));
  }
}

void PortTrace::check(int result) {
  // The fault was that a failed write went unnoticed until the end, and the run played on.
  if (result < 0) fail();
}

void PortTrace::fail() {
  const int error = errno;
  file_.reset();
  throw host::Stop{1, "cannot write port trace '" + path_ + "': " + std::strerror(error)};
}

}  // namespace session
