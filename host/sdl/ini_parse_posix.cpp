// The settings file is read with the system's inih.
#include <ini.h>

#include "host/sdl/ini_parse.h"

namespace host::sdl {

int parseIni(IniLineReader reader, void* stream, IniHandler handler, void* user) {
  return ini_parse_stream(reader, stream, handler, user);
}

}  // namespace host::sdl
