// The transcript of a session: every text the program prints, one line each.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "host/file_closer.h"

namespace session {

// Writes `row,column,colour: text` lines in UTF-8, held in memory until flush(), close() or a
// full buffer writes them out.
class Transcript {
 public:
  // Creates (or empties) the file at `path`; failing that, throws host::Stop{1, ...}.
  explicit Transcript(const std::string& path);

  // Writes out the lines still held, as a run that ends without close() still leaves them all.
  ~Transcript();

  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;

  // Adds the line for a text printed in code page 437; a failed write throws host::Stop{1, ...}.
  void textPrinted(int row, int column, int colour, std::string_view cp437Text);

  // Writes out every line added so far, so that a reader of the file sees them; a failure
  // throws host::Stop{1, ...}.
  void flush();

  // Writes out what is held and closes the file; a failure throws host::Stop{1, ...}. Nothing is
  // written after it.
  void close();

 private:
  // Throws the host::Stop that names the file and the reason, and writes nothing more.
  [[noreturn]] void fail();

  std::string path_;
  std::unique_ptr<std::FILE, host::FileCloser> file_;
  std::string held_;  // lines added since the last write
};

}  // namespace session
