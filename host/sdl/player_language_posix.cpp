// The player's language on POSIX: the locale's variables, as setlocale would read them.
#include <cstdlib>

#include "host/sdl/player_language.h"

namespace host::sdl {
namespace {

std::string_view variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

Language playerLanguage() {
  return languageOfLocale(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"));
}

}  // namespace host::sdl
