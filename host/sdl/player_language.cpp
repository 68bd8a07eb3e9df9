// The locale's language by the POSIX order of its variables, and the notices' words in it.
#include "host/sdl/player_language.h"

namespace host::sdl {

Language languageOfLocale(std::string_view lcAll, std::string_view lcMessages,
                          std::string_view lang) {
  std::string_view locale;
  for (const std::string_view variable : {lcAll, lcMessages, lang}) {
    if (!variable.empty()) {
      locale = variable;
      break;
    }
  }
  // language[_territory][.codeset][@modifier]: only the language counts.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  return language == "de" ? Language::german : Language::english;
}

const NoticeTexts& noticeTextsIn(Language language) {
  return language == Language::german ? germanNoticeTexts : englishNoticeTexts;
}

std::string filledIn(std::string_view text, std::string_view name, std::string_view value) {
  const std::string placeholder = "{" + std::string(name) + "}";
  std::string filled(text);
  for (size_t at = filled.find(placeholder); at != std::string::npos;
       at = filled.find(placeholder, at + value.size())) {
    filled.replace(at, placeholder.size(), value);
  }
  return filled;
}

}  // namespace host::sdl
