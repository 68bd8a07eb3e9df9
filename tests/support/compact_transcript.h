// The compact form of a transcript that the golden runs store: one line per run of texts at
// one place in one colour, a repeated run written once with its count.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The smallest number of leading texts whose repetition makes up all of `texts`.
inline size_t repeatingUnit(const std::vector<std::string_view>& texts) {
  // The prefix function over whole texts: matched[i] is the longest proper border of texts[0..i].
  std::vector<size_t> matched(texts.size(), 0);
  for (size_t at = 1; at < texts.size(); ++at) {
    size_t length = matched[at - 1];
    while (length > 0 && texts[at] != texts[length]) length = matched[length - 1];
    if (texts[at] == texts[length]) ++length;
    matched[at] = length;
  }
  const size_t period = texts.size() - matched.back();
  return texts.size() % period == 0 ? period : texts.size();
}

// Consecutive `row,column,colour: text` lines of one row, column and colour become one line
// holding their texts one after another; when that run is a shorter sequence of texts said N
// times over, the sequence is written once as `row,column,colour xN: texts`. A verbatim head
// holds no blank, so the count cannot be mistaken for a text. A line without ": " stays as it is.
inline std::string compactTranscript(std::string_view verbatim) {
  std::string compact;
  std::string_view head;
  std::vector<std::string_view> texts;
  auto writeRun = [&] {
    if (texts.empty()) return;
    const size_t unit = repeatingUnit(texts);
    compact += head;
    if (unit < texts.size()) compact += " x" + std::to_string(texts.size() / unit);
    compact += ": ";
    for (size_t at = 0; at < unit; ++at) compact += texts[at];
    compact += '\n';
    texts.clear();
  };
  for (size_t at = 0; at < verbatim.size();) {
    const size_t end = std::min(verbatim.find('\n', at), verbatim.size());
    const std::string_view line = verbatim.substr(at, end - at);
    at = end + 1;
    const size_t split = line.find(": ");
    if (split == std::string_view::npos) {
      writeRun();
      compact += line;
      compact += '\n';
      continue;
    }
    if (!texts.empty() && line.substr(0, split) != head) writeRun();
    head = line.substr(0, split);
    texts.push_back(line.substr(split + 2));
  }
  writeRun();
  // A last line without its newline stays so, for the comparison to see it.
  if (!verbatim.empty() && verbatim.back() != '\n') compact.pop_back();
  return compact;
}

}  // namespace testing_support
