// The window host ends promptly once its window is closed: the shell's prompt must not wait on a
// process whose window is gone.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/window_support.h"
#include "testkit/child_process.h"

// Xlib's macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

using namespace window_support;

// Asks `windowId` to close as a window manager's close button does, and returns the moment the
// window went (its unmap or destruction); the epoch if that never came.
Clock::time_point closeAndSeeItGo(const std::string& displayName, const std::string& windowId) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return {};
  const Window window = std::stoul(windowId);
  XSelectInput(display, window, StructureNotifyMask);
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &close);
  XFlush(display);
  Clock::time_point gone{};
  const auto giveUp = Clock::now() + std::chrono::seconds(10);
  while (gone == Clock::time_point{} && Clock::now() < giveUp) {
    pollfd readable{.fd = ConnectionNumber(display), .events = POLLIN, .revents = 0};
    if (XPending(display) == 0) poll(&readable, 1, 100);
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == UnmapNotify || event.type == DestroyNotify) gone = Clock::now();
    }
  }
  XCloseDisplay(display);
  return gone;
}

TEST(WindowClose, TheProcessEndsWithinAFifthOfASecondOfItsWindow) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!onPath(tool)) GTEST_SKIP() << tool << " is missing: scripts/install-deps.sh --test";
  }
  const fs::path directory =
      fs::temp_directory_path() /
      ("kopflos-window-close-" + std::to_string(testing_support::currentProcessId()));
  fs::remove_all(directory);
  fs::create_directories(directory);
  for (const char* file :
       {"dat1.pcx", "chooser.pcx", "Song.wav", "schuss.wav", "dat2.wav", "dat3.wav"}) {
    fs::copy_file(fs::path(KOPFLOS_DATA_DIR) / file, directory / file);
  }
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  WindowRun run(display, directory, {});
  ASSERT_GT(run.pid(), 0);
  ASSERT_TRUE(run.waitForError(silentNotice)) << run.standardError();
  const std::string window = run.windowId();
  ASSERT_FALSE(window.empty()) << run.standardError();

  const Clock::time_point gone = closeAndSeeItGo(display.name(), window);
  ASSERT_NE(gone, Clock::time_point{}) << "the window did not go:\n" << run.standardError();
  while (!run.ended() && Clock::now() - gone < std::chrono::seconds(10)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto lingered = std::chrono::duration<double>(Clock::now() - gone).count();
  EXPECT_EQ(run.exitStatus(), 0) << run.standardError();
  // LeakSanitizer's scan at the exit of a sanitized build takes a good part of a second itself.
  EXPECT_LT(lingered, KOPFLOS_SANITIZED ? 1.0 : 0.2) << run.standardError();
  std::printf("the process ended %.3f s after its window went\n", lingered);
  if (!HasFailure()) fs::remove_all(directory);
}

}  // namespace
