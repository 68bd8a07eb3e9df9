// Windows has no inih to link: the settings file is read by the reader of its rules.
#include "host/sdl/ini_parse.h"

namespace host::sdl {

int parseIni(IniLineReader reader, void* stream, IniHandler handler, void* user) {
  return parseIniByInihRules(reader, stream, handler, user);
}

}  // namespace host::sdl
