// How a golden run's outputs depart from the expected ones, said for a person to read.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace golden_runs {

// The text's lines without their line feeds.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Where the run's `got` first departs from the stored `expected`, said for a person to read;
// empty when the two are the same bytes.
inline std::string firstDifference(const std::string& what, const std::string& expected,
                                   const std::string& got) {
  if (expected == got) return "";
  const std::vector<std::string> want = linesOf(expected);
  const std::vector<std::string> have = linesOf(got);
  size_t line = 0;
  while (line < want.size() && line < have.size() && want[line] == have[line]) ++line;
  // Quoted, so that a difference in blanks at either end shows.
  auto shown = [line](const std::vector<std::string>& lines) {
    return line < lines.size() ? '"' + lines[line] + '"'
                               : "(none: " + std::to_string(lines.size()) + " lines in all)";
  };
  if (line == want.size() && line == have.size()) {
    return what + " differs only in the newline after its last line";
  }
  return what + " differs at line " + std::to_string(line + 1) + "\n  expected: " + shown(want) +
         "\n  got:      " + shown(have);
}

// Where the name starts in a `sha256sum` line: after 64 hex digits and two blanks.
inline constexpr size_t hashLineNameAt = 66;

// The files that only one of two lists of `sha256sum` lines names, for the failure message.
inline std::string unmatchedFiles(const std::string& expected, const std::string& got) {
  auto names = [](const std::string& lines) {
    std::set<std::string> files;
    for (const std::string& line : linesOf(lines)) {
      if (line.size() > hashLineNameAt) files.insert(line.substr(hashLineNameAt));
    }
    return files;
  };
  const std::set<std::string> want = names(expected);
  const std::set<std::string> have = names(got);
  std::string missing;
  std::string extra;
  for (const std::string& file : want) {
    if (!have.contains(file)) missing += " " + file;
  }
  for (const std::string& file : have) {
    if (!want.contains(file)) extra += " " + file;
  }
  return (missing.empty() ? "" : "\n  not written by the run:" + missing) +
         (extra.empty() ? "" : "\n  written by the run, not stored:" + extra);
}

}  // namespace golden_runs
