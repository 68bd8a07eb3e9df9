// Tests of the session over a host that follows real time: the recorder and the window's replay.
#include "session/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/jumping_host.h"
#include "support/clocked_host.h"
#include "testkit/child_process.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t keyA = 0x1E61;

// A host that follows real time, its time jumping to each moment it sleeps to, with keys typed
// on it as a player would.
class LiveHost : public host::JumpingHost {
 public:
  bool followsRealTime() const override { return true; }
  void takeInput(host::Input& into) override {
    into = host::Input{};
    into.keys = std::move(typed);
    typed.clear();
  }
  std::vector<host::KeyEvent> typed;  // handed over at the next look
};

std::string readText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class SessionTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("kopflos-session-" + std::to_string(testing_support::currentProcessId()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::vector<host::KeyEvent> takeKeys(testing_support::Clocked<session::Session>& clocked) {
    host::Input input;
    clocked.takeDue(input);
    return input.keys;
  }
  fs::path dir_;
  LiveHost live_;
};

TEST_F(SessionTest, TheRecordingSoFarIsWhatTheFileHoldsOnceTheSessionEnds) {
  session::SessionSettings settings;
  settings.recordPath = (dir_ / "recording.txt").string();
  settings.recordTimeOfDaySeconds = 3600;
  testing_support::Clocked<session::Session> clocked(live_, settings);
  EXPECT_EQ(clocked.recordingSoFar(), "recording:1 clock:01:00:00.00\nend:0\n");
  live_.typed = {{true, 1, keyA}};
  // The key ends the wait at its moment on the grid; the next wait runs to its end.
  clocked.wait(0.5, host::Wait::clock);
  EXPECT_DOUBLE_EQ(clocked.now(), 0.001);
  ASSERT_EQ(takeKeys(clocked).size(), 1u);
  clocked.wait(0.5, host::Wait::clock);
  // A key still held: its stroke's line is not ended, and the end stands on a line of its own.
  const std::string held = clocked.recordingSoFar();
  EXPECT_EQ(held, "recording:1 clock:01:00:00.00\n1+a \nend:0.5\n");
  live_.typed = {{false, 1, keyA}};
  clocked.wait(1.25, host::Wait::clock);
  clocked.wait(1.25, host::Wait::clock);
  const std::string soFar = clocked.recordingSoFar();
  clocked.finish();
  EXPECT_EQ(readText(dir_ / "recording.txt"), soFar);
  EXPECT_EQ(soFar, "recording:1 clock:01:00:00.00\n1+a 500-a\nend:1.25\n");
  EXPECT_EQ(clocked.recordingSoFar(), soFar);
}

// Hears what a back end may learn of the machine's time.
struct HeardMachineTime : host::MachineTimeWatch {
  void waitBegins(double nowSeconds) override { waitsSeconds.push_back(nowSeconds); }
  void keyStamped(const host::KeyEvent& event, double atSeconds) override {
    stamps.push_back({event.keyId, atSeconds});
  }
  std::vector<double> waitsSeconds;
  std::vector<std::pair<int, double>> stamps;
};

TEST_F(SessionTest, AWatchOfTheMachinesTimeHearsEachWaitAndEachLiveKeysMoment) {
  HeardMachineTime heard;
  testing_support::Clocked<session::Session> clocked(live_, session::SessionSettings{});
  clocked.tellMachineTime(heard);
  live_.typed = {{true, 4, keyA}};
  clocked.wait(0.5, host::Wait::clock);
  clocked.wait(0.75, host::Wait::clock);
  // The key's moment, on the grid after the first wait began, ended that wait.
  EXPECT_EQ(heard.waitsSeconds, (std::vector<double>{0, 0.001}));
  ASSERT_EQ(heard.stamps.size(), 1u);
  EXPECT_EQ(heard.stamps[0].first, 4);
  EXPECT_DOUBLE_EQ(heard.stamps[0].second, 0.001);
}

TEST_F(SessionTest, AReplayPlaysItsKeysAloneUntilItEndsThenTheKeyboardPlaysOn) {
  std::ofstream(dir_ / "replay.txt") << "recording:1 clock:01:00:00.00\n5+a 3-a\nend:0.5\n";
  session::SessionSettings settings;
  settings.replayPath = (dir_ / "replay.txt").string();
  testing_support::Clocked<session::Session> clocked(live_, settings);
  EXPECT_EQ(clocked.recordedClockSeconds(), 3600);
  live_.typed = {{true, 7, 0x1F73}, {false, 7, 0x1F73}};
  clocked.wait(1, host::Wait::clock);
  // The wait ends at the recording's first key; the keyboard's keys are not the program's.
  EXPECT_DOUBLE_EQ(clocked.now(), 0.005);
  std::vector<host::KeyEvent> keys = takeKeys(clocked);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_TRUE(keys[0].down);
  EXPECT_EQ(keys[0].biosWord, keyA);
  clocked.wait(1, host::Wait::clock);
  EXPECT_DOUBLE_EQ(clocked.now(), 0.008);
  keys = takeKeys(clocked);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_FALSE(keys[0].down);
  // The recorded end is skipped: the window plays on, and now the keyboard's keys play.
  testing::internal::CaptureStderr();
  clocked.wait(1, host::Wait::clock);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kopflos: the recording has ended; the keyboard plays on\n");
  live_.typed = {{true, 7, 0x1F73}};
  clocked.wait(2, host::Wait::clock);
  keys = takeKeys(clocked);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].biosWord, 0x1F73);
}

TEST_F(SessionTest, AReplayWordThatIsNoKeyEventStopsTheRun) {
  std::ofstream(dir_ / "replay.txt") << "recording:1 clock:01:00:00.00\n5+a wait:1\n";
  session::SessionSettings settings;
  settings.replayPath = (dir_ / "replay.txt").string();
  testing_support::Clocked<session::Session> clocked(live_, settings);
  // The recording is read a word ahead: the word after the first key stops the first wait.
  try {
    clocked.wait(1, host::Wait::clock);
    ADD_FAILURE() << "no Stop thrown";
  } catch (const host::Stop& stop) {
    EXPECT_EQ(stop.exitStatus, 2);
    EXPECT_EQ(stop.reason,
              "recording line 2: only a recording's key events play back in the window");
  }
}

}  // namespace
