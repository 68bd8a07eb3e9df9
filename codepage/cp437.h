// Code page 437, the character set of the PC's display font, and its conversion to and from UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace codepage {

// The Unicode character the display shows for code `code` (1 shows a smiley, 4 a diamond).
char32_t cp437ToUnicode(uint8_t code);

// The text as UTF-8, each byte shown as its glyph (NUL as a blank), added to the end of `out`.
void appendCp437AsUtf8(std::string& out, std::string_view cp437Text);

// The text in code page 437; control characters pass unchanged, characters it lacks become '?'.
std::string utf8ToCp437(std::string_view utf8Text);

}  // namespace codepage
