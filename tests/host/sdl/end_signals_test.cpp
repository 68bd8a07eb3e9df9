// SIGINT, SIGTERM and SIGHUP end the SDL host's waits with 128 plus the signal's number, and the
// signals are given back as they were when the host goes.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "dummy_drivers.h"
#include "host/sdl/sdl_host.h"
#include "support/clocked_host.h"

namespace {

// Sends `number` to this process from another thread, while the caller goes on into a wait.
class SignalFromAnotherThread {
 public:
  explicit SignalFromAnotherThread(int number) : sender_([number] { kill(getpid(), number); }) {}
  ~SignalFromAnotherThread() { sender_.join(); }
  SignalFromAnotherThread(const SignalFromAnotherThread&) = delete;
  SignalFromAnotherThread& operator=(const SignalFromAnotherThread&) = delete;

 private:
  std::thread sender_;
};

// The Stop that `call` ends with; a Stop of status -1 when it returned instead.
host::Stop stopOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const host::Stop& stop) {
    return stop;
  }
  return host::Stop{.exitStatus = -1, .reason = "returned"};
}

std::atomic<int> testHandlerCalls{0};
void countingHandler(int) {
  testHandlerCalls.fetch_add(1);
}

// Which ending signal, and the name the reason gives it.
struct SignalCase {
  int number;
  const char* name;
};

class EndSignal : public testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override {
    sdl_test::useDummyDrivers();
    // A handler of the test's own stands for whatever the process had before the host came.
    struct sigaction before {};
    before.sa_handler = countingHandler;
    sigemptyset(&before.sa_mask);
    sigaction(GetParam().number, &before, &saved_);
    testHandlerCalls.store(0);
  }
  void TearDown() override { sigaction(GetParam().number, &saved_, nullptr); }

  struct sigaction saved_ {};
};

TEST_P(EndSignal, EndsALongWaitAndEveryCallAfterItThenIsGivenBack) {
  const SignalCase& c = GetParam();
  {
    testing_support::Clocked<host::SdlHost> host("kopflos test");
    host::Stop stop;
    {
      SignalFromAnotherThread sender(c.number);
      stop = stopOf([&host] { host.wait(host.now() + 60, host::Wait::input); });
    }
    EXPECT_EQ(stop.exitStatus, 128 + c.number);
    EXPECT_EQ(stop.reason, std::string("ended by ") + c.name);
    host::Input input;
    EXPECT_EQ(stopOf([&] { host.takeInput(input); }).exitStatus, 128 + c.number);
    EXPECT_EQ(stopOf([&] { host.wait(host.now(), host::Wait::clock); }).exitStatus, 128 + c.number);
    EXPECT_EQ(testHandlerCalls.load(), 0) << "the handler from before the host saw the signal";
  }
  raise(c.number);
  EXPECT_EQ(testHandlerCalls.load(), 1) << "the handler from before the host is not back";
}

TEST_P(EndSignal, EndsTheHeldLastScreen) {
  const SignalCase& c = GetParam();
  testing_support::Clocked<host::SdlHost> host("kopflos test");
  SignalFromAnotherThread sender(c.number);
  // Without the signal waking it, the hold would wait for a key for ever.
  EXPECT_EQ(stopOf([&host] { host.holdLastScreen("Ende"); }).exitStatus, 128 + c.number);
}

TEST_P(EndSignal, IgnoredWhenTheHostCameStaysIgnored) {
  const SignalCase& c = GetParam();
  signal(c.number, SIG_IGN);
  {
    testing_support::Clocked<host::SdlHost> host("kopflos test");
    raise(c.number);
    host::Input input;
    EXPECT_NO_THROW(host.takeInput(input));
    EXPECT_NO_THROW(host.wait(host.now() + 0.002, host::Wait::clock));
  }
  struct sigaction after {};
  sigaction(c.number, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
}

TEST_P(EndSignal, ASecondOneEndsTheProcessAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const SignalCase& c = GetParam();
  // As for a program stuck before it could act on the first.
  EXPECT_EXIT(
      {
        testing_support::Clocked<host::SdlHost> host("kopflos test");
        raise(c.number);
        raise(c.number);
        std::_Exit(0);
      },
      testing::KilledBySignal(c.number), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal,
                         testing::Values(SignalCase{SIGINT, "SIGINT"},
                                         SignalCase{SIGTERM, "SIGTERM"},
                                         SignalCase{SIGHUP, "SIGHUP"}),
                         [](const testing::TestParamInfo<SignalCase>& signalCase) {
                           return std::string(signalCase.param.name);
                         });

}  // namespace
