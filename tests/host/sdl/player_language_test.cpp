// The window's language: chosen from the locale as POSIX orders its variables, its words in the
// title and over the picture, and the hint to Tab that the intro shows.
#include "host/sdl/player_language.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "dummy_drivers.h"
#include "host/sdl/picture_notice.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/viewport.h"
#include "host/sdl/window_title.h"
#include "machine/vga_font.h"
#include "plain_frame.h"
#include "sdl_events.h"
#include "support/clocked_host.h"
#include "testkit/child_process.h"

namespace {

using host::sdl::Language;

TEST(PlayerLanguage, TheFirstLocaleVariableSetNamesTheLanguage) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language language;
  };
  const Case cases[] = {
      {"", "", "de_DE.UTF-8", Language::german},
      {"", "", "de_AT.UTF-8", Language::german},
      {"", "", "de_CH", Language::german},
      {"", "", "de", Language::german},
      {"", "", "de@euro", Language::german},
      {"", "", "C", Language::english},
      {"", "", "C.UTF-8", Language::english},
      {"", "", "POSIX", Language::english},
      {"", "", "en_US.UTF-8", Language::english},
      {"", "", "fr_FR.UTF-8", Language::english},
      // Only the language counts, and only German's own name.
      {"", "", "deu", Language::english},
      {"", "", "en_DE.UTF-8", Language::english},
      {"", "", "", Language::english},
      // LC_ALL overrides the others, LC_MESSAGES overrides LANG; an empty one is not set.
      {"C", "", "de_DE.UTF-8", Language::english},
      {"de_DE.UTF-8", "", "en_US.UTF-8", Language::german},
      {"de_DE.UTF-8", "C", "C", Language::german},
      {"", "de_DE.UTF-8", "C", Language::german},
      {"", "C", "de_DE.UTF-8", Language::english},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(std::string("LC_ALL=") + each.lcAll + " LC_MESSAGES=" + each.lcMessages +
                 " LANG=" + each.lang);
    EXPECT_EQ(host::sdl::languageOfLocale(each.lcAll, each.lcMessages, each.lang), each.language);
  }
}

// What the title says in one language as the game is paused, runs fast, or hears of a change.
struct Words {
  Language language;
  const char* paused;
  const char* fastForward;
  const char* volume;
  const char* muted;
  const char* hint;
};

const std::array<Words, 2> wordsOfEachLanguage{{
    {Language::german, "Kopflos - Pause", "Kopflos - Schneller Vorlauf",
     "Kopflos - Lautstärke 70 %", "Kopflos - Ton aus", "Kopflos - Tab halten: schneller Vorlauf"},
    {Language::english, "Kopflos - Paused", "Kopflos - Fast forward", "Kopflos - Volume 70 %",
     "Kopflos - Sound off", "Kopflos - Hold Tab: fast forward"},
}};

TEST(WindowTitleWords, EachLanguageSaysThePauseFastForwardAChangeAndTheHint) {
  for (const Words& words : wordsOfEachLanguage) {
    SCOPED_TRACE(words.paused);
    const host::NoticeTexts& texts = host::sdl::noticeTextsIn(words.language);
    host::sdl::WindowTitle title("Kopflos", texts);
    title.hint(std::string(texts.holdTab), 8.0);
    EXPECT_EQ(title.text(0.0), words.hint);
    // A change says itself over the hint for its two seconds, and the hint is back after them
    // until its own end.
    title.notice(host::sdl::filledIn(texts.volume, "percent", "70"), 1.0);
    EXPECT_EQ(title.nextChangeSeconds(1.0), 3.0);
    EXPECT_EQ(title.text(2.9), words.volume);
    EXPECT_EQ(title.text(3.1), words.hint);
    EXPECT_EQ(title.nextChangeSeconds(3.1), 8.0);
    title.notice(std::string(texts.muted), 3.5);
    EXPECT_EQ(title.text(3.6), words.muted);
    title.setPaused(true);
    EXPECT_EQ(title.text(6.0), words.paused);
    title.setPaused(false);
    EXPECT_EQ(title.text(7.9), words.hint);
    EXPECT_EQ(title.text(8.0), "Kopflos");
    EXPECT_EQ(title.nextChangeSeconds(8.0), std::nullopt);
    // Fast forward says itself, and once it is found the hint is not said again.
    title.hint(std::string(texts.holdTab), 20.0);
    title.setFastForward(true);
    EXPECT_EQ(title.text(10.0), words.fastForward);
    title.setFastForward(false);
    EXPECT_EQ(title.text(10.0), "Kopflos");
  }
}

// Whether the window surface shows `image` where notices go, each pixel in its shade's colour.
testing::AssertionResult surfaceShowsNotice(SDL_Window* window, const std::string& cp437Text) {
  const host::sdl::NoticeImage image = host::sdl::noticeImageFor(cp437Text, machine::vgaFont8x16);
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return testing::AssertionFailure() << "no window surface";
  const host::sdl::NoticePlace place =
      host::sdl::noticePlaceIn(host::sdl::letterboxFourByThree(surface->w, surface->h), image);
  int wrong = 0;
  for (int y = place.rect.y; y < place.rect.y + place.rect.h; ++y) {
    for (int x = place.rect.x; x < place.rect.x + place.rect.w; ++x) {
      const uint32_t texel =
          static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
      std::array<uint8_t, 3> rgb{};
      SDL_GetRGB(texel, surface->format, &rgb[0], &rgb[1], &rgb[2]);
      const auto shade = image.shades[static_cast<size_t>(
          (y - place.rect.y) / place.scale * image.width + (x - place.rect.x) / place.scale)];
      if (rgb != host::sdl::noticeShadeRgb[static_cast<size_t>(shade)]) ++wrong;
    }
  }
  // The box ends where the image does: the pixel right of it is the picture's.
  const uint32_t beside = static_cast<const uint32_t*>(
      surface->pixels)[(place.rect.y + place.rect.h / 2) * surface->pitch / 4 + place.rect.x +
                       place.rect.w];
  std::array<uint8_t, 3> besideRgb{};
  SDL_GetRGB(beside, surface->format, &besideRgb[0], &besideRgb[1], &besideRgb[2]);
  if (wrong > 0 || besideRgb != std::array<uint8_t, 3>{sdl_test::plainRed, 0, 0}) {
    return testing::AssertionFailure()
           << wrong << " pixels of the notice differ, beside it " << int{besideRgb[0]} << ","
           << int{besideRgb[1]} << "," << int{besideRgb[2]};
  }
  return testing::AssertionSuccess();
}

TEST(WindowLanguage, AGermanLocaleHasTheTitleInUtf8AndTheNoticeInCodePage437) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows takes the language of its interface, not the locale's variables";
#else
  testing_support::setEnvironment("LANG", "de_DE.UTF-8");
  testing_support::unsetEnvironment("LC_ALL");
  testing_support::unsetEnvironment("LC_MESSAGES");
  sdl_test::DummyDrivers drivers;
  host::WindowSettings settings;
  settings.noticeGlyphs = machine::vgaFont8x16;
  settings.introHint = true;
  testing_support::Clocked<host::SdlHost> host("Kopflos", host::DisplaySettings{}, settings);
  testing_support::setEnvironment("LANG", "C");
  SDL_Window* window = SDL_GetWindowFromID(host.windowId());
  const auto title = [window] { return std::string(SDL_GetWindowTitle(window)); };
  // The keys the program gets while the host serves the window until its title is `wanted`;
  // at most two seconds of the machine's time, well inside the hint's eight.
  std::vector<sdl_test::Key> keys;
  const auto takeKeysUntilTitle = [&](const std::string& wanted) {
    for (int look = 0; look < 200 && title() != wanted; ++look) {
      for (const sdl_test::Key& key : sdl_test::takeKeys(host, 0.01)) keys.push_back(key);
    }
    return title();
  };
  sdl_test::presentPlainFrame(host);
  // The intro's hint, until Tab is held; the program sees nothing of either.
  EXPECT_EQ(title(), "Kopflos - Tab halten: schneller Vorlauf");
  EXPECT_TRUE(surfaceShowsNotice(window, "Tab halten: schneller Vorlauf"));
  sdl_test::pushKey(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB);
  EXPECT_EQ(takeKeysUntilTitle("Kopflos - Schneller Vorlauf"), "Kopflos - Schneller Vorlauf");
  sdl_test::pushKey(SDL_KEYUP, SDLK_TAB, SDL_SCANCODE_TAB);
  EXPECT_EQ(takeKeysUntilTitle("Kopflos"), "Kopflos");
  // ä is one code of code page 437 over the picture, two bytes of UTF-8 in the title.
  sdl_test::pushStroke(SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LALT);
  EXPECT_EQ(takeKeysUntilTitle("Kopflos - Lautst\xC3\xA4rke 90 %"),
            "Kopflos - Lautst\xC3\xA4rke 90 %");
  EXPECT_EQ(keys, std::vector<sdl_test::Key>{});
  EXPECT_EQ(codepage::utf8ToCp437("ä"), "\x84");
  EXPECT_TRUE(surfaceShowsNotice(window, "Lautst\x84rke 90 %"));
#endif
}

}  // namespace
