// The window closed during the intro, the song, a shot and the results: the host ends the run
// from inside one of its waits, and the program unwinds cleanly from wherever it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "game/main_program.h"
#include "host/forwarding_host.h"
#include "host/host.h"
#include "host/jumping_host.h"
#include "machine/machine.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/program_end.h"
#include "session/session.h"
#include "state/game_state.h"
#include "support/forwarding_hooks.h"
#include "support/proof_support.h"
#include "tools/make-assets/data_files.h"

namespace {

namespace fs = std::filesystem;
using namespace proof_testing;

// When the window is closed.
enum class Moment { intro, song, shot, results };

// A watch on a session that passes everything on to it and, at the chosen moment, ends the run
// from a wait as the SDL host does when its window is closed.
class WindowClosingHost : public host::ForwardingHost, public testing_support::ForwardingHooks {
 public:
  WindowClosingHost(session::Session& inner, Moment moment)
      : ForwardingHost(inner), ForwardingHooks(inner), moment_(moment) {}

  host::WaitPlan planWait(double nowSeconds, double untilSeconds, host::Wait why) override {
    if (!closed && closesNow(nowSeconds, why)) {
      closed = true;
      soundPlayingWhenClosed = speakerOn_;
      throw host::Stop{0, "window closed"};
    }
    return ForwardingHooks::planWait(nowSeconds, untilSeconds, why);
  }
  void speaker(bool on) override {
    if (on) ++soundsStarted_;
    speakerOn_ = on;
    waitsInSound_ = 0;
    ForwardingHost::speaker(on);
  }
  void textPrinted(int row, int column, int colour, std::string_view cp437Text) override {
    // Only the results print on the last row of the 640x480 screen: their key prompt.
    if (row == 29 && column == 1) resultsShown_ = true;
    ForwardingHooks::textPrinted(row, column, colour, cp437Text);
  }

  bool closed = false;
  bool soundPlayingWhenClosed = false;

 private:
  bool closesNow(double nowSeconds, host::Wait why) {
    switch (moment_) {
      case Moment::intro:  // the intro paces its passes on the clock
        return why == host::Wait::clock && soundsStarted_ == 0 && nowSeconds >= 5.0;
      case Moment::song:  // a while into the first sound, while the driver waits for a block
        return waitsInSound(why, 1) > 50;
      case Moment::shot:
        return waitsInSound(why, 2) > 5;
      case Moment::results:
        return resultsShown_ && (why == host::Wait::timed || why == host::Wait::input);
    }
    return false;
  }

  // Counts the driver's waits for the end of a block (it polls the card and the clock) in sound
  // number `sound`; 0 outside it.
  int waitsInSound(host::Wait why, int sound) {
    const bool polling = why == host::Wait::clock || why == host::Wait::port;
    return polling && speakerOn_ && soundsStarted_ == sound ? ++waitsInSound_ : 0;
  }

  Moment moment_;
  int soundsStarted_ = 0;
  bool speakerOn_ = false;
  int waitsInSound_ = 0;
  bool resultsShown_ = false;
};

// The open file descriptors of this process.
int openDescriptors() {
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

// How a run of the program on a host ended.
struct RunEnd {
  bool stopped = false;  // by the host (host::Stop)
  host::Stop stop;
  bool ended = false;  // by the program (ProgramEnd)
  ProgramEnd end;
  int freeFileNumberAtEnd = 0;  // as the unwinding left it, before the machine is detached
};

// Runs the whole program as the executable does, from a fresh start, on `host` with `hooks`.
RunEnd runProgramOn(host::Host& host, host::SessionHooks& hooks, const fs::path& directory) {
  machine::MachineConfig config;
  config.currentDirectory = directory;  // no BLASTER: the machine sets up its own card's
  machine::Machine machine(host, hooks, config);
  gameState = GameState{};
  attachMachine(machine);
  RunEnd how;
  try {
    runProgram();
  } catch (const host::Stop& stop) {
    how.stopped = true;
    how.stop = stop;
  } catch (const ProgramEnd& end) {
    how.ended = true;
    how.end = end;
  }
  how.freeFileNumberAtEnd = freeFileNumber();
  detachMachine();
  return how;
}

// Where the window is closed, and the script that gets the program there.
struct CloseCase {
  const char* name;
  Moment moment;
  const char* script;
  bool duringSound;
};

// Names the case in test listings.
void PrintTo(const CloseCase& c, std::ostream* out) {
  *out << c.name;
}

class WindowClosed : public ::testing::TestWithParam<CloseCase> {
 protected:
  void TearDown() override { removeUnlessFailed(directory_); }
  fs::path directory_;
};

TEST_P(WindowClosed, UnwindsCleanlyAndTheNextRunStartsAfresh) {
  const CloseCase& c = GetParam();
  directory_ = runDirectory(std::string("close-") + c.name);
  const int descriptorsBefore = openDescriptors();
  {
    session::SessionSettings settings;
    settings.scriptText = c.script;
    host::JumpingHost backEnd;
    session::Session headless(backEnd, settings);
    WindowClosingHost host(headless, c.moment);
    const RunEnd how = runProgramOn(host, host, directory_);
    ASSERT_TRUE(host.closed) << "the run ended before the window was closed";
    ASSERT_TRUE(how.stopped) << "the program caught the host's stop: " << how.end.message;
    EXPECT_EQ(how.stop.exitStatus, 0);
    EXPECT_EQ(how.stop.reason, "window closed");
    EXPECT_EQ(host.soundPlayingWhenClosed, c.duringSound);
    // A sound keeps its file open while it plays; detaching the machine closes it.
    EXPECT_EQ(how.freeFileNumberAtEnd, c.duringSound ? 2 : 1);
  }
  // Every file the program had open is closed, and none of them was changed.
  EXPECT_EQ(freeFileNumber(), 1);
  EXPECT_EQ(openDescriptors(), descriptorsBefore);
  for (const std::string_view file : dataFileNames) {
    EXPECT_TRUE(readFile(directory_ / file) == builtDataFile(std::string(file))) << file;
  }

  // Nothing of the closed run is left over: a new one plays a game to the prompt.
  session::SessionSettings settings;
  settings.scriptText = "1 <space> <esc> x y n";
  host::JumpingHost backEnd;
  session::Session headless(backEnd, settings);
  const RunEnd next = runProgramOn(headless, headless, directory_);
  EXPECT_TRUE(next.ended);
  EXPECT_EQ(next.end.exitStatus, 0);
  EXPECT_EQ(next.end.message, "");
}

INSTANTIATE_TEST_SUITE_P(
    Moments, WindowClosed,
    ::testing::Values(CloseCase{"DuringTheIntro", Moment::intro, "1 <esc> x y n", false},
                      CloseCase{"DuringTheSong", Moment::song, "1 <esc> x y n", true},
                      CloseCase{"DuringAShot", Moment::shot, "1 <space> <esc> x y n", true},
                      CloseCase{"AtTheResults", Moment::results, "1 <esc> x y n", false}),
    [](const ::testing::TestParamInfo<CloseCase>& closeCase) { return closeCase.param.name; });

}  // namespace
