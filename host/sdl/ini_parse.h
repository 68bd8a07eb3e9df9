// The settings file's INI reader: inih where the platform has it, else a reader of inih's rules.
#pragma once

namespace host::sdl {

// Fills `line` (room for `room` bytes with its NUL) with the next line of `stream`; null at
// the end.
using IniLineReader = char* (*)(char* line, int room, void* stream);
// Takes one NAME = VALUE of `section`; 0 marks its line as an error.
using IniHandler = int (*)(void* user, const char* section, const char* name, const char* value);

// Reads the lines `reader` gives by inih's rules as this system builds inih (';' and '#' begin a
// comment line, ';' after a blank an inline one, '=' or ':' between name and value, a leading
// UTF-8 BOM skipped, an indented line continuing the value above (its ';' kept), 200 bytes a
// line, 50 a section's or name's); the first line that is none of it, or 0.
int parseIni(IniLineReader reader, void* stream, IniHandler handler, void* user);

// The same rules in a reader of this program's own, for platforms without inih.
int parseIniByInihRules(IniLineReader reader, void* stream, IniHandler handler, void* user);

}  // namespace host::sdl
