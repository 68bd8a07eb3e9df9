// The player's language on Windows: the language of the user's interface, as Windows shows its
// own menus in.
#include <windows.h>

#include "host/sdl/player_language.h"

namespace host::sdl {

Language playerLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_GERMAN ? Language::german
                                                                  : Language::english;
}

}  // namespace host::sdl
