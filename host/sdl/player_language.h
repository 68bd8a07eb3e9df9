// The language the window speaks to the player: German where the player's locale is German,
// English anywhere else, and the notices' words in it.
#pragma once

#include <string>
#include <string_view>

#include "host/notice_texts.h"

namespace host::sdl {

// A language the window's notices come in.
enum class Language { german, english };

// The language of a POSIX locale given by its variables LC_ALL, LC_MESSAGES and LANG: the first
// of them that is set and not empty names it, as POSIX has it; German for a name of "de" (such as
// "de_DE.UTF-8", "de_AT", "de"), English for any other and for none.
Language languageOfLocale(std::string_view lcAll, std::string_view lcMessages,
                          std::string_view lang);

// The player's language as this system tells it: the locale on POSIX, the user's language of
// the interface on Windows.
Language playerLanguage();

// The notices' words in `language`.
const NoticeTexts& noticeTextsIn(Language language);

// `text` with each `{name}` in it replaced by `value`.
std::string filledIn(std::string_view text, std::string_view name, std::string_view value);

}  // namespace host::sdl
