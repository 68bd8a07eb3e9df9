// Tests of the script player: a session over the headless host, driven by the machine's clock.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "host/pc_keys.h"
#include "session/session.h"
#include "support/headless_session.h"

namespace host {
namespace {

constexpr double forever = std::numeric_limits<double>::infinity();
constexpr uint16_t keyOne = 0x0231;
constexpr uint16_t keyJ = 0x246A;

session::SessionSettings scripted(std::string text) {
  session::SessionSettings settings;
  settings.scriptText = std::move(text);
  return settings;
}

std::vector<KeyEvent> takeKeys(testing_support::HeadlessSession& host) {
  Input input;
  host.takeDue(input);
  EXPECT_FALSE(input.releaseAllKeys);
  return input.keys;
}

// Once the words are used up, the program may go on waiting for input a second longer (it may
// still act on the last key); then the run ends.
void expectRunsOut(testing_support::HeadlessSession& host, Wait why) {
  const double outOfWordsAt = host.now();
  try {
    host.wait(forever, why);
    EXPECT_NEAR(host.now(), outOfWordsAt + 1.0, 1e-9);
    host.wait(forever, why);
    ADD_FAILURE() << "no Stop thrown";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.exitStatus, 3);
    EXPECT_EQ(stop.reason, "script ran out while the program waited for input");
    EXPECT_NEAR(host.now(), outOfWordsAt + 1.0, 1e-9);
  }
}

// A typed key: down, then up with the same id, both at once.
void expectTyped(const std::vector<KeyEvent>& keys, uint16_t biosWord) {
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_TRUE(keys[0].down);
  EXPECT_FALSE(keys[1].down);
  EXPECT_EQ(keys[0].keyId, keys[1].keyId);
  EXPECT_EQ(keys[0].biosWord, biosWord);
  EXPECT_EQ(keys[1].biosWord, biosWord);
}

TEST(HeadlessClock, StartsAtZeroAndMovesOnlyWhenWaiting) {
  testing_support::HeadlessSession host(scripted(""));
  EXPECT_EQ(host.now(), 0);
  EXPECT_EQ(host.now(), 0);
  host.wait(0.25, Wait::clock);
  EXPECT_DOUBLE_EQ(host.now(), 0.25);
  host.wait(0.5, Wait::port);
  EXPECT_DOUBLE_EQ(host.now(), 0.5);
  // A wait for a moment already past still moves the clock one poll step.
  host.wait(0.1, Wait::clock);
  EXPECT_DOUBLE_EQ(host.now(), 0.5 + 10e-6);
  host.wait(forever, Wait::port);
  EXPECT_DOUBLE_EQ(host.now(), 0.5 + 20e-6);
}

TEST(HeadlessScript, TypesOneKeyAtEachInputWait) {
  testing_support::HeadlessSession host(scripted("1 j"));
  host.wait(forever, Wait::input);
  const auto first = takeKeys(host);
  expectTyped(first, keyOne);
  EXPECT_EQ(host.now(), 0);  // typing takes no time
  EXPECT_TRUE(takeKeys(host).empty());

  host.wait(10, Wait::timed);
  const auto second = takeKeys(host);
  expectTyped(second, keyJ);
  EXPECT_NE(second[0].keyId, first[0].keyId);
  EXPECT_EQ(host.now(), 0);

  expectRunsOut(host, Wait::input);
}

TEST(HeadlessScript, ClockAndPortWaitsTypeNothing) {
  testing_support::HeadlessSession host(scripted("1"));
  host.wait(1, Wait::clock);
  host.wait(2, Wait::port);
  EXPECT_TRUE(takeKeys(host).empty());
  host.wait(forever, Wait::input);
  expectTyped(takeKeys(host), keyOne);
}

TEST(HeadlessScript, WaitWordHoldsTheNextWordBack) {
  testing_support::HeadlessSession host(scripted("wait:2.5 1 wait:0 j"));
  // A timed wait that ends first returns at its end, with no key.
  host.wait(1, Wait::timed);
  EXPECT_DOUBLE_EQ(host.now(), 1);
  EXPECT_TRUE(takeKeys(host).empty());
  // The next input wait moves on to the word's moment and types it there.
  host.wait(forever, Wait::input);
  EXPECT_DOUBLE_EQ(host.now(), 2.5);
  expectTyped(takeKeys(host), keyOne);
  // wait:0 lets no time pass.
  host.wait(forever, Wait::input);
  EXPECT_DOUBLE_EQ(host.now(), 2.5);
  expectTyped(takeKeys(host), keyJ);
}

TEST(HeadlessScript, WaitWordTimePassesWhileTheProgramRunsOn) {
  testing_support::HeadlessSession host(scripted("wait:1 1"));
  host.wait(forever, Wait::input);  // carries out wait:1 at 0, the key is due at 1
  EXPECT_DOUBLE_EQ(host.now(), 1);
  expectTyped(takeKeys(host), keyOne);

  testing_support::HeadlessSession busy(scripted("wait:1 1"));
  busy.wait(0.3, Wait::timed);
  busy.wait(0.9, Wait::clock);  // the program spins on the clock past most of the second
  busy.wait(forever, Wait::input);
  EXPECT_DOUBLE_EQ(busy.now(), 1);
  expectTyped(takeKeys(busy), keyOne);
}

TEST(HeadlessScript, HoldReleasesTheKeyOnTime) {
  testing_support::HeadlessSession host(scripted("hold:<right>:2"));
  host.wait(forever, Wait::input);
  const auto pressed = takeKeys(host);
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_TRUE(pressed[0].down);
  EXPECT_EQ(pressed[0].biosWord, keyRight);

  host.wait(1, Wait::clock);
  EXPECT_TRUE(takeKeys(host).empty());
  // A long wait stops at the release so that it comes on time.
  host.wait(100, Wait::port);
  EXPECT_DOUBLE_EQ(host.now(), 3 - 1);
  const auto released = takeKeys(host);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_FALSE(released[0].down);
  EXPECT_EQ(released[0].keyId, pressed[0].keyId);
  EXPECT_EQ(released[0].biosWord, keyRight);

  expectRunsOut(host, Wait::input);
}

TEST(HeadlessScript, AHeldKeyKeepsAnEndedScriptRunningUntilItsRelease) {
  testing_support::HeadlessSession host(scripted("hold:1:0.7"));
  host.wait(forever, Wait::input);
  EXPECT_EQ(takeKeys(host).size(), 1u);
  host.wait(forever, Wait::input);  // nothing left to type, but the release is still due
  EXPECT_DOUBLE_EQ(host.now(), 0.7);
  const auto released = takeKeys(host);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_FALSE(released[0].down);
  expectRunsOut(host, Wait::timed);
}

TEST(HeadlessScript, KeysTypedWhileAKeyIsHeldComeBeforeItsRelease) {
  testing_support::HeadlessSession host(scripted("hold:<right>:1 wait:0.5 <space>"));
  host.wait(forever, Wait::input);
  EXPECT_EQ(takeKeys(host).size(), 1u);
  host.wait(forever, Wait::input);
  EXPECT_DOUBLE_EQ(host.now(), 0.5);
  expectTyped(takeKeys(host), keySpace);
  host.wait(5, Wait::clock);
  EXPECT_DOUBLE_EQ(host.now(), 1);
  EXPECT_EQ(takeKeys(host).size(), 1u);
}

TEST(HeadlessScript, AnEmptyScriptRunsOutAtTheFirstInputWait) {
  testing_support::HeadlessSession host(session::SessionSettings{});
  host.wait(5, Wait::clock);
  expectRunsOut(host, Wait::timed);
}

TEST(HeadlessScript, StandardInputIsReadOnlyWhenAWordIsNeeded) {
  std::istringstream input("1 oops");
  session::SessionSettings settings;
  settings.scriptPath = "-";
  settings.standardInput = &input;
  testing_support::HeadlessSession host(settings);
  EXPECT_EQ(input.tellg(), 0);
  host.wait(forever, Wait::input);
  expectTyped(takeKeys(host), keyOne);
  try {
    host.wait(forever, Wait::input);
    ADD_FAILURE() << "no Stop thrown";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.exitStatus, 2);
    EXPECT_EQ(stop.reason, "script line 1: unknown word 'oops'");
  }
}

TEST(HeadlessScript, EndOfStandardInputEndsTheRun) {
  std::istringstream input("# only a comment\n");
  session::SessionSettings settings;
  settings.scriptPath = "-";
  settings.standardInput = &input;
  testing_support::HeadlessSession host(settings);
  expectRunsOut(host, Wait::input);
}

TEST(HeadlessScript, ABadScriptFileStopsWhenTheHostIsMade) {
  session::SessionSettings settings;
  settings.scriptPath = "/nonexistent/headless/script";
  try {
    testing_support::HeadlessSession host(settings);
    ADD_FAILURE() << "no Stop thrown";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.exitStatus, 2);
  }
  try {
    testing_support::HeadlessSession host(scripted("1\n2 <escape>"));
    ADD_FAILURE() << "no Stop thrown";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.exitStatus, 2);
    EXPECT_EQ(stop.reason, "script line 2: unknown word '<escape>'");
  }
}

}  // namespace
}  // namespace host
