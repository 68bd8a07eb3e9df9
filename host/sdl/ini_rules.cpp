// An INI reader of inih's rules, byte for byte as inih reads a line, for builds without inih.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "host/sdl/ini_parse.h"

namespace host::sdl {
namespace {

// inih's limits as the system builds it: a line's buffer, a section's and a name's.
constexpr int lineBytes = 200;
constexpr std::size_t sectionBytes = 50;
constexpr std::size_t nameBytes = 50;

// inih's isspace, in the C locale the program runs in.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Cuts the blanks at the end of `s` off with NULs.
char* rightStripped(char* s) {
  char* end = s + std::strlen(s);
  while (end > s && isBlank(*(end - 1))) *--end = '\0';
  return s;
}

char* leftSkipped(char* s) {
  while (*s && isBlank(*s)) ++s;
  return s;
}

// The first of `stops` in `s`, or of a ';' after a blank (an inline comment), or its end.
char* stopOrComment(char* s, const char* stops) {
  bool afterBlank = false;
  while (*s && !(stops && std::strchr(stops, *s)) && !(afterBlank && *s == ';')) {
    afterBlank = isBlank(*s);
    ++s;
  }
  return s;
}

// Copies `text` into `into`, cut to its room less the NUL, as inih keeps names.
template <std::size_t size>
void keep(std::array<char, size>& into, const char* text) {
  const std::size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(into.data(), text, length);
  into[length] = '\0';
}

}  // namespace

int parseIniByInihRules(IniLineReader reader, void* stream, IniHandler handler, void* user) {
  std::array<char, lineBytes> line{};
  std::array<char, sectionBytes> section{};
  std::array<char, nameBytes> previousName{};
  int lineNumber = 0;
  int firstError = 0;
  auto noteError = [&] {
    if (firstError == 0) firstError = lineNumber;
  };
  while (reader(line.data(), lineBytes, stream) != nullptr) {
    ++lineNumber;
    char* start = line.data();
    if (lineNumber == 1 && std::string_view(start).starts_with("\xEF\xBB\xBF")) start += 3;
    start = leftSkipped(rightStripped(start));
    if (*start == '\0' || *start == ';' || *start == '#') continue;
    if (previousName[0] && start > line.data()) {
      // An indented line goes on with the value above, as Python's configparser reads it; inih
      // keeps an inline comment on it as part of the value.
      if (!handler(user, section.data(), previousName.data(), start)) noteError();
    } else if (*start == '[') {
      char* end = stopOrComment(start + 1, "]");
      if (*end != ']') {
        noteError();
        continue;
      }
      *end = '\0';
      keep(section, start + 1);
      previousName[0] = '\0';
    } else {
      char* end = stopOrComment(start, "=:");
      if (*end != '=' && *end != ':') {
        noteError();
        continue;
      }
      *end = '\0';
      const char* name = rightStripped(start);
      char* value = end + 1;
      *stopOrComment(value, nullptr) = '\0';
      value = rightStripped(leftSkipped(value));
      keep(previousName, name);
      if (!handler(user, section.data(), name, value)) noteError();
    }
  }
  return firstError;
}

}  // namespace host::sdl
