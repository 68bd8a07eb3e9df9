// notice-words: prints, as JSON, the notices the window says in each language, for the page's
// test that the page says the same words.
#include <cstdio>
#include <string>

#include "host/sdl/player_language.h"
#include "host/sdl/window_title.h"

namespace {

// The notices of `language` as one JSON object; the texts hold no quote and no backslash.
std::string wordsOf(host::sdl::Language language) {
  const host::NoticeTexts& texts = host::sdl::noticeTextsIn(language);
  host::sdl::WindowTitle title("Kopflos", texts);
  title.setPaused(true);
  const std::string paused = title.noticeText(0);
  title.setPaused(false);
  title.setFastForward(true);
  const std::string fastForward = title.noticeText(0);
  return "{\"paused\": \"" + paused + "\", \"fastForward\": \"" + fastForward +
         "\", \"muted\": \"" + std::string(texts.muted) + "\", \"volume70\": \"" +
         host::sdl::filledIn(texts.volume, "percent", "70") + "\"}";
}

}  // namespace

int main() {
  const std::string json = "{\"de\": " + wordsOf(host::sdl::Language::german) +
                           ", \"en\": " + wordsOf(host::sdl::Language::english) + "}\n";
  return std::fputs(json.c_str(), stdout) >= 0 ? 0 : 1;
}
