// The window host's comforts on SDL's dummy drivers, on a wall clock the test moves: the host
// keys, the volume and mute in the title and the player's settings, the window's size, the
// pause, fast forward and the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dummy_drivers.h"
#include "host/pc_keys.h"
#include "host/sdl/pointer_policy.h"
#include "host/sdl/sdl_host.h"
#include "moved_clock.h"
#include "sdl_events.h"
#include "support/clocked_host.h"

namespace {

using sdl_test::Key;
using sdl_test::key;
using sdl_test::pushKey;
using sdl_test::pushStroke;
using sdl_test::pushWindowEvent;
using sdl_test::takeKeys;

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

std::string pausedTitle() {
  return "Kopflos - " + std::string(windowTexts().paused);
}

std::string fastForwardTitle() {
  return "Kopflos - " + std::string(windowTexts().fastForward);
}

// Something the player does at a moment of the wall clock, in seconds from a wait's start.
struct PlannedAction {
  double afterSeconds;
  std::function<void()> run;
};

// A host whose player's settings start as `player`, on a wall clock the test moves, keeping
// every report of a change.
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
    host.reset();
    clock.dropActions();
    reports.clear();
    host = std::make_unique<testing_support::Clocked<host::SdlHost>>(
        "Kopflos", host::DisplaySettings{}, sessionFor(std::move(player)), clock);
  }
  // How many seconds of the wall clock a wait of the machine's until `machineSeconds` took,
  // with `actions` planned from its start; what is not done by its end is dropped.
  double wallSecondsOfAWaitUntil(double machineSeconds,
                                 const std::vector<PlannedAction>& actions = {}) {
    const double before = clock.seconds();
    for (const PlannedAction& action : actions) clock.after(action.afterSeconds, action.run);
    host->wait(machineSeconds, host::Wait::clock);
    clock.dropActions();
    return clock.seconds() - before;
  }
  // The same for a wait of `machineSeconds` from the machine's present time.
  double wallSecondsOfAWait(double machineSeconds, const std::vector<PlannedAction>& actions = {}) {
    return wallSecondsOfAWaitUntil(host->now() + machineSeconds, actions);
  }

  sdl_test::DummyDrivers drivers;
  sdl_test::MovedClock clock;  // outlives the host, which reads it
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
  // The machine's time begins with the host's, and the mute is seen at once.
  pushStroke(SDLK_m, SDL_SCANCODE_M, KMOD_RALT);
  const std::pair<double, std::string> titles[] = {
      {0.01, mutedTitle()},
      {host::sdl::titleNoticeSeconds - 0.3, mutedTitle()},
      {host::sdl::titleNoticeSeconds - 0.005, mutedTitle()},
      {host::sdl::titleNoticeSeconds + 0.005, "Kopflos"},
  };
  for (const auto& [atSeconds, expected] : titles) {
    SCOPED_TRACE(testing::Message() << "at " << atSeconds << " s");
    wallSecondsOfAWaitUntil(atSeconds);
    EXPECT_EQ(title(), expected);
  }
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
  bool pausedMeanwhile = false;
  const double machineBefore = host->now();
  const double pausedSeconds = wallSecondsOfAWait(
      0.1, {
               {0, [] { pushStroke(SDLK_PAUSE, SDL_SCANCODE_PAUSE); }},
               // Typed while paused: the program never sees them; Left comes up here, unseen.
               {0.2, [] { pushStroke(SDLK_j, SDL_SCANCODE_J); }},
               {0.25, [] { pushKey(SDL_KEYUP, SDLK_LEFT, SDL_SCANCODE_LEFT); }},
               {0.3, [] { pushKey(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE); }},
               {0.4,
                [&] {
                  titleWhilePaused = title();
                  pausedMeanwhile = host->paused();
                }},
               // Alt+P goes on as the Pause key does.
               {0.6, [] { pushStroke(SDLK_p, SDL_SCANCODE_P, KMOD_LALT); }},
           });
  // The wait ended at the moment Left went up, as the pause began, the next step of the keys'
  // grid: the machine's time did not move across the pause, which lasted until Alt+P.
  EXPECT_GE(pausedSeconds, 0.6);
  EXPECT_LE(host->now() - machineBefore, host::keyGridSeconds);
  EXPECT_TRUE(pausedMeanwhile);
  EXPECT_FALSE(host->paused());
  // And it goes on from there at the pace of real time, rather than racing to catch up.
  EXPECT_NEAR(wallSecondsOfAWait(0.05), 0.05, 1e-6);
  EXPECT_EQ(titleWhilePaused, pausedTitle());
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

void loseFocus() {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
}
void gainFocus() {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
}
void pressPause() {
  pushStroke(SDLK_PAUSE, SDL_SCANCODE_PAUSE);
}

TEST_F(ComfortsTest, LosingTheFocusPausesWhenThePlayerAsksAndOnlyItsOwnPauseEndsWithTheFocusBack) {
  struct Case {
    const char* what;
    bool pauseOnFocusLoss;
    std::vector<PlannedAction> actions;
    double wallSeconds;  // that a wait of 50 ms of the machine's time lasts
  };
  const Case cases[] = {
      {"the lost focus pauses when the player asks, and the focus back goes on",
       true,
       {{0, loseFocus}, {0.3, gainFocus}},
       0.35},
      {"the player's own pause stays when the focus comes back; only the key ends it",
       true,
       {{0, pressPause}, {0.05, loseFocus}, {0.1, gainFocus}, {0.4, pressPause}},
       0.45},
      {"the key ends a pause the lost focus made", true, {{0, loseFocus}, {0.2, pressPause}}, 0.25},
      {"and the focus back after it changes nothing",
       true,
       {{0, loseFocus}, {0.2, pressPause}, {0.22, gainFocus}},
       0.25},
      {"losing the focus does not pause by default",
       false,
       {{0, loseFocus}, {0.3, gainFocus}},
       0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::sdl::PlayerSettings player;
    player.pauseOnFocusLoss = c.pauseOnFocusLoss;
    start(player);
    EXPECT_NEAR(wallSecondsOfAWait(0.05, c.actions), c.wallSeconds, 0.002);
    EXPECT_FALSE(host->paused());
    EXPECT_EQ(title(), "Kopflos");
  }
}

TEST_F(ComfortsTest, HeldTabRunsTheMachineEightTimesAsFastUntilItComesUpOrTheFocusGoes) {
  start();
  struct Step {
    const char* what;
    std::function<void()> push;
    double machineSeconds;  // a wait of this long
    double wallSeconds;     // takes this long on the wall clock
    bool fastForward;
    std::string title;
  };
  const Step steps[] = {
      {"Tab held runs eight times as fast",
       [] { pushKey(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB); }, 1.6, 0.2, true,
       fastForwardTitle()},
      {"its repeats change nothing",
       [] { pushKey(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, 1); }, 0.8, 0.1, true,
       fastForwardTitle()},
      {"its release ends it", [] { pushKey(SDL_KEYUP, SDLK_TAB, SDL_SCANCODE_TAB); }, 0.1, 0.1,
       false, "Kopflos"},
      {"Tab again", [] { pushKey(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB); }, 0.8, 0.1, true,
       fastForwardTitle()},
      {"a window that loses the keyboard hears no release: it ends there", loseFocus, 0.1, 0.1,
       false, "Kopflos"},
      {"the focus back leaves it off", gainFocus, 0.1, 0.1, false, "Kopflos"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.push();
    EXPECT_NEAR(wallSecondsOfAWait(step.machineSeconds), step.wallSeconds, 0.002);
    EXPECT_EQ(host->fastForward(), step.fastForward);
    EXPECT_EQ(title(), step.title);
    // Tab is the window's: the program sees no key. (Taken without a wait for keys, which
    // wakes a whole millisecond late and would leave the host's time ahead of the machine's.)
    host::Input input;
    host->takeDue(input);
    EXPECT_TRUE(input.keys.empty());
  }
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

}  // namespace
