// The transcript of a headless run: every text the program prints, one line each.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace host {

// Writes `row,column,colour: text` lines in UTF-8, each flushed as it is written.
class Transcript {
 public:
  // Creates (or empties) the file at `path`; failing that, throws Stop{2, ...}.
  explicit Transcript(const std::string& path);

  // Adds the line for a text printed in code page 437; a failed write throws Stop{1, ...}.
  void textPrinted(int row, int column, int colour, std::string_view cp437Text);

 private:
  std::string path_;
  std::ofstream file_;
};

}  // namespace host
