// Writes the transcript of a headless run line by line.
#include "host/headless/transcript.h"

#include <cerrno>
#include <cstring>

#include "codepage/cp437.h"
#include "host/host.h"

namespace host {

Transcript::Transcript(const std::string& path)
    : path_(path), file_(std::fopen(path.c_str(), "wb")) {
  if (!file_) fail();
}

void Transcript::textPrinted(int row, int column, int colour, std::string_view cp437Text) {
  if (!file_) return;
  const std::string line = std::to_string(row) + ',' + std::to_string(column) + ',' +
                           std::to_string(colour) + ": " + codepage::cp437ToUtf8(cp437Text) + '\n';
  // Flushed at once, so a reader following the file sees each text as it is printed.
  if (std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size() ||
      std::fflush(file_.get()) != 0) {
    fail();
  }
}

void Transcript::close() {
  if (file_ && std::fclose(file_.release()) != 0) fail();
}

void Transcript::fail() {
  const int error = errno;
  file_.reset();
  throw Stop{1, "cannot write transcript '" + path_ + "': " + std::strerror(error)};
}

}  // namespace host
