// The reader of inih's rules against the linked inih: the same inputs give the same calls, values
// and first bad line, case by case.
#include <gtest/gtest.h>
#include <ini.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/sdl/ini_parse.h"

namespace {

using namespace std::string_literals;

// The text handed out as fgets hands out a file: up to room less one bytes, a line's \n kept.
struct TextStream {
  std::string text;
  std::size_t at = 0;
};

char* nextChunk(char* into, int room, void* stream) {
  TextStream& source = *static_cast<TextStream*>(stream);
  if (source.at >= source.text.size()) return nullptr;
  std::size_t length = 0;
  while (length + 1 < static_cast<std::size_t>(room) && source.at < source.text.size()) {
    const char c = source.text[source.at++];
    into[length++] = c;
    if (c == '\n') break;
  }
  into[length] = '\0';
  return into;
}

// Every handler call as one line, and the first bad line; a name "refuse" is refused.
struct Calls {
  std::vector<std::string> lines;
};

int noteCall(void* user, const char* section, const char* name, const char* value) {
  static_cast<Calls*>(user)->lines.push_back("["s + section + "] <" + name + "> = <" + value + ">");
  return std::strcmp(name, "refuse") != 0;
}

using Parser = int (*)(host::sdl::IniLineReader, void*, host::sdl::IniHandler, void*);

std::vector<std::string> readWith(Parser parser, const std::string& text) {
  TextStream stream{text};
  Calls calls;
  const int firstError = parser(nextChunk, &stream, noteCall, &calls);
  calls.lines.push_back("first error: " + std::to_string(firstError));
  return calls.lines;
}

int parseWithInih(host::sdl::IniLineReader reader, void* stream, host::sdl::IniHandler handler,
                  void* user) {
  return ini_parse_stream(reader, stream, handler, user);
}

struct Case {
  const char* what;
  std::string text;
};

const std::string longValue(250, 'v');
const std::string longName(70, 'n');
const std::string longSection(70, 's');

const std::vector<Case> cases = {
    {"the settings file as written",
     "# Kopflos settings\n[window]\nscaling = integer\nfullscreen = no\n\n[sound]\nvolume = 80\n"},
    {"comment lines", "; one\n# two\n   ; indented\n[a]\n;x = 1\nx = 2\n"},
    {"inline comments", "[a]\nx = 1 ; loud\ny = 2;not a comment\nz = 3\t; tab\nw = ; all\n"},
    {"comment marks in sections", "[a ; b]\n[c;d]\nx = 1\n[e] ; f\ny = 2\n[g] trailing\nz = 3\n"},
    {"colons and equals", "[a]\nx : 1\ny = a:b\nz : c=d\n= no name\n: neither\n"},
    {"blank values and names", "[a]\nx =\ny=   \n  =  v\n"},
    {"blank lines and blanks", "\n\n  \t \n[a]\n\n\tx = 1\t\n \v\f\n"},
    {"bad lines and their numbers", "[a]\nx = 1\njust words\n[unclosed\ny = 2\nmore words\n"},
    {"a handler's refusal", "[a]\nx = 1\nrefuse = 2\nz\n"},
    {"before any section", "x = 1\n[a]\ny = 2\n"},
    {"CRLF line ends", "[a]\r\nx = 1\r\n; c\r\n\r\nbad\r\n[b]\r\ny = 2 ; c\r\n"},
    {"CR alone", "[a]\rx = 1\ry = 2\n"},
    {"a BOM", "\xEF\xBB\xBF[a]\nx = 1\n"},
    {"a BOM before a key", "\xEF\xBB\xBFx = 1\n"},
    {"a BOM on a later line", "[a]\n\xEF\xBB\xBFx = 1\n"},
    {"a continued value", "[a]\nx = 1\n  more\n\tand more ; c\n[b]\n  after a section\n"},
    {"a long line", "[a]\nx = " + longValue + "\ny = 2\n"},
    {"a line of 199 bytes and one of 200",
     "[a]\nx = " + std::string(195, 'v') + "\ny = " + std::string(196, 'v') + "\nz = 3\n"},
    {"a long name", "[a]\n" + longName + " = 1\n  continued\n"},
    {"a long section", "[" + longSection + "]\nx = 1\n"},
    {"no line end at the end", "[a]\nx = 1"},
    {"high bytes", "[\xC3\xA4]\n\xC3\xB6 = \xC3\xBC \xFF\n"},
};

TEST(IniRules, ReadsEveryCaseAsInihDoes) {
  for (const Case& input : cases) {
    SCOPED_TRACE(input.what);
    const std::vector<std::string> byInih = readWith(parseWithInih, input.text);
    const std::vector<std::string> byRules = readWith(host::sdl::parseIniByInihRules, input.text);
    EXPECT_EQ(byRules, byInih);
  }
}

// A fault that makes the reader give nothing would agree with inih giving nothing: the cases
// must show inih's rules at work.
TEST(IniRules, TheCasesShowTheRules) {
  const auto calls = [](const std::string& text) {
    return readWith(host::sdl::parseIniByInihRules, text);
  };
  EXPECT_EQ(calls("[a]\nx = 1 ; c\n"),
            (std::vector<std::string>{"[a] <x> = <1>", "first error: 0"}));
  EXPECT_EQ(calls("[a]\r\nbad\r\nx : 2\r\n"),
            (std::vector<std::string>{"[a] <x> = <2>", "first error: 2"}));
  EXPECT_EQ(calls("\xEF\xBB\xBF[b]\nx = 1\n  more\n"),
            (std::vector<std::string>{"[b] <x> = <1>", "[b] <x> = <more>", "first error: 0"}));
}

}  // namespace
