// Writes the transcript of a session, a buffer of lines at a time.
#include "session/transcript.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "codepage/cp437.h"
#include "host/host.h"
#include "host/native_file.h"

namespace session {
namespace {

// Past this the held lines are written out, so a long run between input waits stays small.
constexpr size_t heldBytesMax = 64 * 1024;

}  // namespace

Transcript::Transcript(const std::string& path)
    : path_(path), file_(host::openFile(host::pathFromUtf8(path), "wb")) {
  if (!file_) fail();
  held_.reserve(heldBytesMax);
}

Transcript::~Transcript() {
  // A failure here has no one left to hear it; close() is where one is said.
  if (file_ && !held_.empty()) std::fwrite(held_.data(), 1, held_.size(), file_.get());
}

void Transcript::textPrinted(int row, int column, int colour, std::string_view cp437Text) {
  if (!file_) return;
  // Built in place: the intro prints thousands of lines a second.
  std::array<char, 40> numbers{};
  char* end = numbers.data();
  for (const int number : {row, column, colour}) {
    if (end != numbers.data()) *end++ = ',';
    end = std::to_chars(end, numbers.data() + numbers.size(), number).ptr;
  }
  held_.append(numbers.data(), end);
  held_ += ": ";
  codepage::appendCp437AsUtf8(held_, cp437Text);
  held_ += '\n';
  if (held_.size() >= heldBytesMax) flush();
}

void Transcript::flush() {
  if (!file_ || held_.empty()) return;
  if (std::fwrite(held_.data(), 1, held_.size(), file_.get()) != held_.size() ||
      std::fflush(file_.get()) != 0) {
    fail();
  }
  held_.clear();
}

void Transcript::close() {
  if (!file_) return;
  flush();
  if (std::fclose(file_.release()) != 0) fail();
}

void Transcript::fail() {
  const int error = errno;
  held_.clear();
  file_.reset();
  throw host::Stop{1, "cannot write transcript '" + path_ + "': " + std::strerror(error)};
}

}  // namespace session
