// A thousand games in one run, the heap in use measured inside the process at every replay
// question: a game that kept as little as a kilobyte would show.
#include <gtest/gtest.h>
#include <malloc.h>

#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "game/main_program.h"
#include "host/host.h"
#include "host/jumping_host.h"
#include "machine/machine.h"
#include "platform/platform.h"
#include "platform/program_end.h"
#include "session/session.h"
#include "state/game_state.h"
#include "support/forwarding_hooks.h"
#include "support/proof_support.h"

namespace {

namespace fs = std::filesystem;
using namespace proof_testing;

// Words for `games` games with a shot each, typed as they are asked for and never all held at
// once, then a last game that ends at the prompt.
class GamesWords : public std::streambuf {
 public:
  explicit GamesWords(int games) : gamesLeft_(games) {}

 protected:
  int_type underflow() override {
    if (gamesLeft_ < 0) return traits_type::eof();
    const char* words = gamesLeft_ > 0 ? oneGame_ : lastGame_;
    --gamesLeft_;
    // The words are constant text: the buffer only points at them.
    char* begin = const_cast<char*>(words);
    setg(begin, begin, begin + std::char_traits<char>::length(words));
    return traits_type::to_int_type(*gptr());
  }

 private:
  int gamesLeft_;
  const char* oneGame_ = "1 <space> <left> <esc> j x ";
  const char* lastGame_ = "1 <esc> a b n ";
};

// Passes every hook on, and notes the heap in use each time the replay question is asked.
class HeapNotingHooks : public testing_support::ForwardingHooks {
 public:
  // Room for `questions` notes is made now, so the notes themselves take no heap later.
  HeapNotingHooks(host::SessionHooks& inner, size_t questions) : ForwardingHooks(inner) {
    heapInUseAtQuestion.reserve(questions);
  }

  void textPrinted(int row, int column, int colour, std::string_view cp437Text) override {
    if (cp437Text.find("Nochmal spielen") != std::string_view::npos) {
      heapInUseAtQuestion.push_back(mallinfo2().uordblks);
    }
    ForwardingHooks::textPrinted(row, column, colour, cp437Text);
  }

  std::vector<size_t> heapInUseAtQuestion;
};

TEST(HeapPerGame, AThousandGamesHoldNoMoreHeapThanTen) {
  if (KOPFLOS_SANITIZED) GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
  const fs::path directory = runDirectory("heap-per-game");
  constexpr int games = 1000;
  GamesWords words(games);
  std::istream wordStream(&words);
  session::SessionSettings settings;
  settings.scriptPath = "-";
  settings.standardInput = &wordStream;
  host::JumpingHost backEnd;
  session::Session headless(backEnd, settings);
  HeapNotingHooks hooks(headless, games + 1);

  machine::MachineConfig config;
  config.currentDirectory = directory;
  machine::Machine machine(headless, hooks, config);
  gameState = GameState{};
  attachMachine(machine);
  int exitStatus = -1;
  try {
    runProgram();
  } catch (const ProgramEnd& end) {
    exitStatus = end.exitStatus;
  }
  detachMachine();

  ASSERT_EQ(exitStatus, 0);
  ASSERT_EQ(hooks.heapInUseAtQuestion.size(), size_t{games} + 1);
  // By the hundredth game every buffer has reached its size; what the 900 after it add is a
  // leak, and one of even a few bytes a game passes the allocator's own slack.
  const auto atHundredth = static_cast<long>(hooks.heapInUseAtQuestion[99]);
  const auto atLast = static_cast<long>(hooks.heapInUseAtQuestion[games - 1]);
  EXPECT_LE(atLast - atHundredth, 4096) << "bytes more on the heap after 900 more games";
  removeUnlessFailed(directory);
}

}  // namespace
