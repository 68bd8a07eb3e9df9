// Writes the transcript of a headless run line by line.
#include "host/headless/transcript.h"

#include <cerrno>
#include <cstring>

#include "codepage/cp437.h"
#include "host/host.h"

namespace host {

Transcript::Transcript(const std::string& path) : path_(path), file_(path, std::ios::binary) {
  if (!file_) throw Stop{2, "cannot write transcript '" + path + "': " + std::strerror(errno)};
}

void Transcript::textPrinted(int row, int column, int colour, std::string_view cp437Text) {
  file_ << row << ',' << column << ',' << colour << ": " << codepage::cp437ToUtf8(cp437Text) << '\n';
  // Flushed at once, so a reader following the file sees each text as it is printed.
  file_.flush();
  if (!file_) throw Stop{1, "cannot write transcript '" + path_ + "'"};
}

}  // namespace host
