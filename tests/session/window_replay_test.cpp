// Tests of the window's replay: it takes a recording's events a moment at a time, and a
// recording from a pipe that stalls never holds up the window that asks for them.
#include "session/window_replay.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace session {
namespace {

using Clock = std::chrono::steady_clock;

TEST(WindowReplay, TakesTheEventsOfOneMomentTogetherAndNoMoreThanTheMostAtOnce) {
  const auto path = std::filesystem::path(testing::TempDir()) / "replay-one-moment.txt";
  {
    std::ofstream file(path);
    file << "recording:1 clock:12:00:00.00\n5+a 0-a";
    for (int event = 0; event < session::mostEventsTakenAtOnce; ++event) file << " 0+b";
    file << "\n7+c 0-c\nend:1\n";
  }
  WindowReplay replay(path.string());
  std::vector<std::size_t> handedOver;
  for (int wait = 0; wait < 20 && replay.playing(); ++wait) {
    replay.pull();
    std::vector<host::KeyEvent> keys;
    replay.takeDue(1.0, keys);
    if (!keys.empty()) handedOver.push_back(keys.size());
  }
  const auto most = static_cast<std::size_t>(session::mostEventsTakenAtOnce);
  EXPECT_EQ(handedOver, (std::vector<std::size_t>{most, 2, 2}));
  EXPECT_FALSE(replay.playing());
}

TEST(WindowReplay, APipeThatStallsHoldsUpNeitherAWaitNorTheEnd) {
  const auto fifo =
      std::filesystem::path(testing::TempDir()) / ("replay-stalled-" + std::to_string(getpid()));
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The writer gives the header and one stroke, then stalls for three seconds with the pipe open.
  std::thread writer([&] {
    const int descriptor = open(fifo.c_str(), O_WRONLY);
    const std::string start = "recording:1 clock:12:00:00.00\n3000+1 50-1\n";
    EXPECT_EQ(write(descriptor, start.data(), start.size()), static_cast<ssize_t>(start.size()));
    std::this_thread::sleep_for(std::chrono::seconds(3));
    close(descriptor);
  });
  const auto started = Clock::now();
  {
    WindowReplay replay(fifo.string());
    std::vector<host::KeyEvent> keys;
    for (int wait = 0; wait < 10; ++wait) {
      replay.pull();
      replay.takeDue(100.0, keys);
    }
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_TRUE(replay.playing());
  }
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(1)) << "a wait or the end was held up";
  writer.join();
  std::filesystem::remove(fifo);
}

}  // namespace
}  // namespace session
