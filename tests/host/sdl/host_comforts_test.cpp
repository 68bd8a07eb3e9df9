// The window host's comforts on SDL's dummy drivers: the host keys, the volume and mute in the
// title and the player's settings, the window's size, the pause, fast forward and the pointer.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dummy_drivers.h"
#include "host/pc_keys.h"
#include "host/sdl/pointer_policy.h"
#include "host/sdl/sdl_host.h"
#include "sdl_events.h"
#include "support/clocked_host.h"

namespace {

using sdl_test::Key;
using sdl_test::key;
using sdl_test::pushKey;
using sdl_test::pushStroke;
using sdl_test::pushWindowEvent;
using sdl_test::takeKeys;
using sdl_test::Timeline;
using Clock = std::chrono::steady_clock;

// The window's words in the language it speaks here.
const host::NoticeTexts& windowTexts() {
  return host::sdl::noticeTextsIn(host::sdl::playerLanguage());
}

std::string volumeTitle(int percent) {
  return "Kopflos - " +
         host::sdl::filledIn(windowTexts().volume, "percent", std::to_string(percent));
}

std::string mutedTitle() {
  return "Kopflos - " + std::string(windowTexts().muted);
}

// A host whose player's settings start as `player`, keeping every report of a change.
class ComfortsTest : public testing::Test {
 protected:
  host::WindowSettings sessionFor(host::sdl::PlayerSettings player) {
    host::WindowSettings session;
    session.player = std::move(player);
    session.playerSettingsChanged = [this](const host::sdl::PlayerSettings& settings) {
      reports.push_back(settings);
    };
    return session;
  }
  std::string title() const { return SDL_GetWindowTitle(SDL_GetWindowFromID(host->windowId())); }
  void start(host::sdl::PlayerSettings player = {}) {
    host = std::make_unique<testing_support::Clocked<host::SdlHost>>(
        "Kopflos", host::DisplaySettings{}, sessionFor(std::move(player)));
  }

  sdl_test::DummyDrivers drivers;
  std::vector<host::sdl::PlayerSettings> reports;
  std::unique_ptr<testing_support::Clocked<host::SdlHost>> host;
};

// A host key, what the volume and mute are afterwards, and what the title says.
struct VolumeStep {
  const char* name;
  SDL_Keycode sym;
  SDL_Scancode scancode;
  Uint8 repeat;
  int volumePercent;
  bool muted;
  bool reported;
  std::string title;
};

TEST_F(ComfortsTest, VolumeKeysStepTheVolumeShowItInTheTitleAndReportTheSettings) {
  host::sdl::PlayerSettings player;
  player.volumePercent = 75;
  player.pauseOnFocusLoss = true;
  player.padKeys[0] = "<enter>";
  start(player);
  const VolumeStep steps[] = {
      {"Alt+minus from between the steps", SDLK_MINUS, SDL_SCANCODE_MINUS, 0, 70, false, true,
       volumeTitle(70)},
      {"Alt+keypad minus", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0, 60, false, true,
       volumeTitle(60)},
      {"Alt+keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, 70, false, true, volumeTitle(70)},
      {"Alt+= on a US layout", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, 80, false, true,
       volumeTitle(80)},
      {"Alt+plus on a German layout", SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, 0, 90, false, true,
       volumeTitle(90)},
      {"held, it steps on", SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, 1, 100, false, true,
       volumeTitle(100)},
      {"at the top it stays", SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, 0, 100, false, false,
       volumeTitle(100)},
      {"Alt+M mutes", SDLK_m, SDL_SCANCODE_M, 0, 100, true, true, mutedTitle()},
      {"a held Alt+M does nothing more", SDLK_m, SDL_SCANCODE_M, 1, 100, true, false, mutedTitle()},
      {"a step while muted is heard", SDLK_MINUS, SDL_SCANCODE_MINUS, 0, 90, false, true,
       volumeTitle(90)},
      {"Alt+M again", SDLK_m, SDL_SCANCODE_M, 0, 90, true, true, mutedTitle()},
      {"and again", SDLK_m, SDL_SCANCODE_M, 0, 90, false, true, volumeTitle(90)},
  };
  for (const VolumeStep& step : steps) {
    SCOPED_TRACE(step.name);
    const size_t reportsBefore = reports.size();
    pushKey(SDL_KEYDOWN, step.sym, step.scancode, KMOD_LALT, step.repeat);
    pushKey(SDL_KEYUP, step.sym, step.scancode, KMOD_LALT);
    // None of them is a key for the program.
    EXPECT_EQ(takeKeys(*host, 0.01), std::vector<Key>{});
    EXPECT_EQ(title(), step.title);
    ASSERT_EQ(reports.size(), reportsBefore + (step.reported ? 1 : 0));
    ASSERT_FALSE(reports.empty());
    // Every report carries all the settings, the ones not changed as they were.
    EXPECT_EQ(reports.back().volumePercent, step.volumePercent);
    EXPECT_EQ(reports.back().muted, step.muted);
    EXPECT_TRUE(reports.back().pauseOnFocusLoss);
    EXPECT_EQ(reports.back().padKeys[0], "<enter>");
  }
  // Alt+Enter reports the full screen; the keys beside the host keys still reach the program.
  pushStroke(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  pushStroke(SDLK_j, SDL_SCANCODE_J);
  // A wait long enough for the keys' moment even when the switch to full screen took a while.
  EXPECT_EQ(takeKeys(*host), (std::vector<Key>{key(true, SDL_SCANCODE_J, 0x246A),
                                               key(false, SDL_SCANCODE_J, 0x246A)}));
  ASSERT_FALSE(reports.empty());
  EXPECT_TRUE(reports.back().fullscreen);
  EXPECT_EQ(reports.back().volumePercent, 90);
}

TEST_F(ComfortsTest, TheTitleGoesBackTwoSecondsAfterAChange) {
  start();
  pushStroke(SDLK_m, SDL_SCANCODE_M, KMOD_RALT);
  takeKeys(*host, 0.01);
  EXPECT_EQ(title(), mutedTitle());
  takeKeys(*host, host::sdl::titleNoticeSeconds - 0.3);
  EXPECT_EQ(title(), mutedTitle());
  takeKeys(*host, 0.5);
  EXPECT_EQ(title(), "Kopflos");
}

TEST_F(ComfortsTest, TheWindowStartsAtThePlayersSizeAndReportsANewOneOnceTheResizeSettles) {
  host::sdl::PlayerSettings player;
  player.windowWidth = 720;
  player.windowHeight = 540;
  start(player);
  SDL_Window* window = SDL_GetWindowFromID(host->windowId());
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  EXPECT_EQ(width, 720);
  EXPECT_EQ(height, 540);
  // Dragging the window's edge: many sizes one after another, a few milliseconds apart.
  for (int step = 1; step <= 10; ++step) {
    SDL_SetWindowSize(window, 720 + 8 * step, 540 + 6 * step);
    takeKeys(*host, 0.02);
  }
  EXPECT_TRUE(reports.empty());
  takeKeys(*host, 0.7);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].windowWidth, 800);
  EXPECT_EQ(reports[0].windowHeight, 600);
  // The start size was not the player's doing: nothing more to report.
  takeKeys(*host, 0.7);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ComfortsTest, PauseStopsTheMachinesClockAndKeysUntilTheSecondPress) {
  start();
  pushKey(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT);
  EXPECT_EQ(takeKeys(*host, 0.01), std::vector<Key>{key(true, SDL_SCANCODE_LEFT, host::keyLeft)});
  std::string titleWhilePaused;
  const double machineBefore = host->now();
  const auto realBefore = Clock::now();
  {
    const Timeline timeline({
        {0, [] { pushStroke(SDLK_PAUSE, SDL_SCANCODE_PAUSE); }},
        // Typed while paused: the program never sees them; Left comes up here, unseen as well.
        {200, [] { pushStroke(SDLK_j, SDL_SCANCODE_J); }},
        {250, [] { pushKey(SDL_KEYUP, SDLK_LEFT, SDL_SCANCODE_LEFT); }},
        {300, [] { pushKey(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE); }},
        {400, [&] { titleWhilePaused = title(); }},
        // Alt+P goes on as the Pause key does.
        {600, [] { pushStroke(SDLK_p, SDL_SCANCODE_P, KMOD_LALT); }},
    });
    host->wait(machineBefore + 0.1, host::Wait::clock);
  }
  const double realSeconds = std::chrono::duration<double>(Clock::now() - realBefore).count();
  EXPECT_GE(realSeconds, 0.6);
  // The wait ended at the moment Left went up, as the pause began: the machine's time did not
  // move across the pause of more than half a second. (The bound leaves a loaded machine time
  // to see the Pause key; a clock that ran on would stand at the wait's end, 0.1.)
  EXPECT_LT(host->now() - machineBefore, 0.05);
  // And it goes on from there at the pace of real time, rather than racing to catch up.
  const auto resumed = Clock::now();
  host->wait(host->now() + 0.05, host::Wait::clock);
  EXPECT_GE(std::chrono::duration<double>(Clock::now() - resumed).count(), 0.045);
  EXPECT_EQ(titleWhilePaused, "Kopflos - " + std::string(windowTexts().paused));
  EXPECT_EQ(title(), "Kopflos");
  // Left went up as the pause began, at the machine's moment it stopped at; the space bar, still
  // held, counts once it is pressed anew.
  EXPECT_EQ(takeKeys(*host, 0.01), std::vector<Key>{key(false, SDL_SCANCODE_LEFT, host::keyLeft)});
  pushKey(SDL_KEYUP, SDLK_SPACE, SDL_SCANCODE_SPACE);
  pushStroke(SDLK_SPACE, SDL_SCANCODE_SPACE);
  EXPECT_EQ(takeKeys(*host, 0.01),
            (std::vector<Key>{key(true, SDL_SCANCODE_SPACE, host::keySpace),
                              key(false, SDL_SCANCODE_SPACE, host::keySpace)}));
}

// How long a wait of 50 ms of the machine's time lasted in real time, with `events` meanwhile.
double secondsOfAWaitWith(testing_support::Clocked<host::SdlHost>& host,
                          std::vector<Timeline::Action> events) {
  const Timeline timeline(std::move(events));
  const auto before = Clock::now();
  host.wait(host.now() + 0.05, host::Wait::clock);
  return std::chrono::duration<double>(Clock::now() - before).count();
}

void loseFocus() {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
}
void gainFocus() {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
}
void pressPause() {
  pushStroke(SDLK_PAUSE, SDL_SCANCODE_PAUSE);
}

TEST_F(ComfortsTest, LosingTheFocusPausesWhenThePlayerAsksAndTheFocusBackGoesOn) {
  host::sdl::PlayerSettings player;
  player.pauseOnFocusLoss = true;
  start(player);
  EXPECT_GE(secondsOfAWaitWith(*host, {{0, loseFocus}, {300, gainFocus}}), 0.3);
  // The player's own pause stays when the focus comes back; only the key ends it.
  EXPECT_GE(secondsOfAWaitWith(
                *host, {{0, pressPause}, {50, loseFocus}, {100, gainFocus}, {400, pressPause}}),
            0.4);
}

TEST_F(ComfortsTest, LosingTheFocusDoesNotPauseByDefault) {
  start();
  EXPECT_LT(secondsOfAWaitWith(*host, {{0, loseFocus}, {300, gainFocus}}), 0.25);
}

}  // namespace

namespace fast {

// How long, in real time, a wait of `machineSeconds` of the machine's time takes.
double realSecondsOfAWait(testing_support::Clocked<host::SdlHost>& host, double machineSeconds) {
  const auto before = Clock::now();
  host.wait(host.now() + machineSeconds, host::Wait::clock);
  return std::chrono::duration<double>(Clock::now() - before).count();
}

TEST_F(ComfortsTest, HeldTabRunsTheMachineEightTimesAsFastUntilItComesUpOrTheFocusGoes) {
  start();
  realSecondsOfAWait(*host, 0.01);
  pushKey(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB);
  // 1.6 s of the machine's time: never sooner than an eighth of it, well before all of it.
  const double fastSeconds = realSecondsOfAWait(*host, 1.6);
  EXPECT_GE(fastSeconds, 1.6 / 8 - 0.005);
  EXPECT_LT(fastSeconds, 0.8);
  EXPECT_EQ(title(), "Kopflos - " + std::string(windowTexts().fastForward));
  EXPECT_TRUE(host->fastForward());
  // Tab is the window's: the program sees no key.
  pushKey(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, 1);
  pushKey(SDL_KEYUP, SDLK_TAB, SDL_SCANCODE_TAB);
  EXPECT_EQ(takeKeys(*host, 0.01), std::vector<Key>{});
  EXPECT_FALSE(host->fastForward());
  EXPECT_GE(realSecondsOfAWait(*host, 0.1), 0.095);
  EXPECT_EQ(title(), "Kopflos");
  // A window that loses the keyboard hears no release: fast forward ends there.
  pushKey(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(takeKeys(*host, 0.01), std::vector<Key>{});
  EXPECT_FALSE(host->fastForward());
  EXPECT_GE(realSecondsOfAWait(*host, 0.1), 0.095);
}

// Puts a move of the mouse into SDL's queue.
void pushMouseMotion() {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 10;
  event.motion.y = 10;
  sdl_test::pushEvent(event);
}

TEST_F(ComfortsTest, ThePointerHidesInFullscreenAndShowsAgainInAWindowAfterAMove) {
  start();
  pushMouseMotion();
  takeKeys(*host, 0.01);
  EXPECT_TRUE(host->pointerShown());
  pushStroke(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  takeKeys(*host, 0.01);
  EXPECT_FALSE(host->pointerShown());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  // A move in fullscreen leaves it hidden; back in the window, a recent move shows it.
  pushMouseMotion();
  takeKeys(*host, 0.01);
  EXPECT_FALSE(host->pointerShown());
  pushStroke(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  takeKeys(*host, 0.01);
  EXPECT_TRUE(host->pointerShown());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST(PointerPolicy, HidesTwoSecondsAfterTheLastMoveInAWindowAndAlwaysInFullscreen) {
  host::sdl::PointerPolicy pointer;
  pointer.moved(10.0);
  struct Case {
    double atSeconds;
    bool fullscreen;
    bool shows;
    std::optional<double> hidesAt;
  };
  const Case cases[] = {
      {10.0, false, true, 12.0}, {11.99, false, true, 12.0},        {12.0, false, false, {}},
      {30.0, false, false, {}},  {10.5, true, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.atSeconds << (c.fullscreen ? " fullscreen" : ""));
    EXPECT_EQ(pointer.shows(c.atSeconds, c.fullscreen), c.shows);
    EXPECT_EQ(pointer.hidesAtSeconds(c.atSeconds, c.fullscreen), c.hidesAt);
  }
  // A move puts it back for two seconds more.
  pointer.moved(30.0);
  EXPECT_TRUE(pointer.shows(31.0, false));
}

}  // namespace fast
