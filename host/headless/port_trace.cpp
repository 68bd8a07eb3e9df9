// Writes the port trace of a headless run, folding repeated reads into one line.
#include "host/headless/port_trace.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "host/host.h"

namespace host {

PortTrace::PortTrace(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
  if (!file_) throw Stop{2, "cannot write port trace '" + path + "': " + std::strerror(errno)};
}

PortTrace::~PortTrace() {
  flush();
  // A destructor must not throw; a trace cut short by a full disk is still said.
  if (std::ferror(file_.get()))
    std::fprintf(stderr, "cannot write port trace '%s'\n", path_.c_str());
}

void PortTrace::access(bool isWrite, uint16_t port, uint8_t value) {
  if (!isWrite && runCount_ > 0 && port == runPort_ && value == runValue_) {
    ++runCount_;
    return;
  }
  endRun();
  if (isWrite) {
    std::fprintf(file_.get(), "out %02x %02x\n", port, value);
  } else {
    runPort_ = port;
    runValue_ = value;
    runCount_ = 1;
  }
}

void PortTrace::flush() {
  endRun();
  std::fflush(file_.get());
}

void PortTrace::endRun() {
  if (runCount_ == 0) return;
  if (runCount_ == 1) {
    std::fprintf(file_.get(), "in %02x %02x\n", runPort_, runValue_);
  } else {
    std::fprintf(file_.get(), "in %02x %02x x %" PRIu64 "\n", runPort_, runValue_, runCount_);
  }
  runCount_ = 0;
}

}  // namespace host
