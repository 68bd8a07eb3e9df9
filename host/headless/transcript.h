// The transcript of a headless run: every text the program prints, one line each.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace host {

// Writes `row,column,colour: text` lines in UTF-8, each flushed as it is written.
class Transcript {
 public:
  // Creates (or empties) the file at `path`; failing that, throws Stop{1, ...}.
  explicit Transcript(const std::string& path);

  // Adds the line for a text printed in code page 437; a failed write throws Stop{1, ...}.
  void textPrinted(int row, int column, int colour, std::string_view cp437Text);

  // Closes the file; a failure throws Stop{1, ...}. Nothing is written after it.
  void close();

 private:
  // Throws the Stop that names the file and the reason, and writes nothing more.
  [[noreturn]] void fail();

  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::string path_;
  std::unique_ptr<std::FILE, FileCloser> file_;
};

}  // namespace host
