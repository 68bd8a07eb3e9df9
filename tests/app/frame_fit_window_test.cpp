// Under a window manager that frames the window (openbox, its title bar and borders) on a
// virtual X server, the whole frame lies on the screen at the largest 4:3 size that fits,
// centred: at the first size, for a size saved on a larger screen, and back from fullscreen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>

#include "support/run_kopflos.h"
#include "support/window_support.h"

namespace {

using namespace window_support;

// openbox with its default settings on `display`, its files in `directory`.
class Openbox {
 public:
  Openbox(const VirtualDisplay& display, const fs::path& directory)
      : display_(display.name()), directory_(directory) {}
  ~Openbox() { stop(); }
  Openbox(const Openbox&) = delete;
  Openbox& operator=(const Openbox&) = delete;

  // Starts openbox and waits until it runs: it has run its startup command, after taking the
  // screen and the windows already there (a window mapped while it was still starting was now
  // and then never managed, and so never shown). Should openbox end first, it is started
  // again, up to three times.
  bool start() {
    const fs::path running = directory_ / "openbox-running";
    for (int attempt = 0; attempt < 3; ++attempt) {
      stop();
      testing_support::ChildOptions child;
      child.setEnvironment = {"DISPLAY=" + display_,
                              "XDG_CONFIG_HOME=" + (directory_ / "openbox-config").string(),
                              "XDG_CACHE_HOME=" + (directory_ / "openbox-cache").string()};
      child.standardError = directory_ / "openbox.txt";
      openbox_.emplace(std::vector<std::string>{"openbox", "--sm-disable", "--startup",
                                                "touch " + running.string()},
                       child);
      const auto giveUp = Clock::now() + patience;
      while (openbox_->started() && Clock::now() < giveUp) {
        if (openbox_->ended()) {
          std::fprintf(stderr, "openbox ended as it started: %s", log().c_str());
          break;
        }
        if (fs::exists(running)) return true;
        std::this_thread::sleep_for(pollInterval);
      }
    }
    return false;
  }

  // What openbox said, for a failure's message.
  std::string log() const {
    return readFile(directory_ / "openbox-cache" / "openbox" / "openbox.log");
  }

 private:
  void stop() {
    if (openbox_) openbox_->stop();
    openbox_.reset();
  }

  std::string display_;
  fs::path directory_;
  std::optional<testing_support::ChildProcess> openbox_;
};

// The window's own area on the screen and the frame round it, as the X server and openbox say.
struct FrameGeometry {
  int x = 0;  // the window's own area, from the screen's corner
  int y = 0;
  int width = 0;
  int height = 0;
  int left = -1;  // the frame's extents (_NET_FRAME_EXTENTS), -1 until openbox gives them
  int right = -1;
  int top = -1;
  int bottom = -1;
  bool fullscreen = false;  // _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN

  std::string text() const {
    std::ostringstream out;
    out << width << "x" << height << " at " << x << "," << y << ", frame extents left " << left
        << " right " << right << " top " << top << " bottom " << bottom
        << (fullscreen ? ", fullscreen" : "");
    return out.str();
  }
};

// The number after `label` in `text`, or -1.
int numberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return -1;
  return std::atoi(text.c_str() + at + label.size());
}

FrameGeometry geometryOf(const WindowRun& run, const std::string& window) {
  FrameGeometry geometry;
  const std::string info = run.commandOutput("xwininfo -id " + window);
  geometry.x = numberAfter(info, "Absolute upper-left X:");
  geometry.y = numberAfter(info, "Absolute upper-left Y:");
  geometry.width = numberAfter(info, "Width:");
  geometry.height = numberAfter(info, "Height:");
  const std::string extents = run.commandOutput("xprop -id " + window + " _NET_FRAME_EXTENTS");
  std::istringstream values(extents.substr(std::min(extents.find('='), extents.size())));
  char separator = 0;
  values >> separator >> geometry.left >> separator >> geometry.right >> separator >>
      geometry.top >> separator >> geometry.bottom;
  if (!values) geometry.left = geometry.right = geometry.top = geometry.bottom = -1;
  geometry.fullscreen = run.commandOutput("xprop -id " + window + " _NET_WM_STATE")
                            .find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
  return geometry;
}

// Whether `g` is framed, windowed, its frame wholly on the `screenWidth` x `screenHeight` screen
// and centred on it, at the largest exactly 4:3 size whose frame fits.
bool fitsTheScreen(const FrameGeometry& g, int screenWidth, int screenHeight) {
  if (g.fullscreen || g.left < 0 || g.top + g.bottom + g.left + g.right == 0) return false;
  const int frameWidth = g.width + g.left + g.right;
  const int frameHeight = g.height + g.top + g.bottom;
  const int quarter =
      std::min((screenWidth - g.left - g.right) / 4, (screenHeight - g.top - g.bottom) / 3);
  return g.width == quarter * 4 && g.height == quarter * 3 &&
         g.x - g.left == (screenWidth - frameWidth) / 2 &&
         g.y - g.top == (screenHeight - frameHeight) / 2;
}

struct FitCase {
  const char* name;
  int screenWidth;
  int screenHeight;
  const char* settings;  // the settings file's text, empty for none
  bool leaveFullscreen;  // opens fullscreen; Alt+Enter brings the window back
};

// A case is named by its name in the test's output.
void PrintTo(const FitCase& c, std::ostream* out) {
  *out << c.name;
}

class FrameFit : public testing::TestWithParam<FitCase> {};

TEST_P(FrameFit, TheWholeFrameLiesOnTheScreenAtTheLargest4To3SizeThatFits) {
  for (const char* tool : {"Xvfb", "openbox", "xdotool", "xwininfo", "xprop"}) {
    if (!onPath(tool)) GTEST_SKIP() << tool << " is missing: scripts/install-deps.sh --test";
  }
  const FitCase& c = GetParam();
  const fs::path directory = testing_support::freshRunDirectory(std::string("frame-fit-") + c.name +
                                                                "-" + std::to_string(getpid()));
  const fs::path config = directory / "config";
  fs::create_directories(config / "kopflos");
  if (*c.settings) std::ofstream(config / "kopflos" / "settings.ini") << c.settings;
  // The program takes this process's environment; ctest runs each test in a process of its own.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);

  VirtualDisplay display(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) +
                         "x24");
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  Openbox openbox(display, directory);
  ASSERT_TRUE(openbox.start()) << openbox.log();
  auto started = std::make_unique<WindowRun>(display, directory, std::vector<std::string>{});
  // The X server's moment of refusal meets the program too: it then ends with "no display to
  // open a window on". Such a start is tried again, up to three.
  for (int retry = 0; retry < 2 && started->windowId().empty() && started->ended(); ++retry) {
    std::fprintf(stderr, "a start ended before its window: %s", started->standardError().c_str());
    started = std::make_unique<WindowRun>(display, directory, std::vector<std::string>{});
  }
  WindowRun& run = *started;
  const std::string window = run.windowId();
  ASSERT_FALSE(window.empty()) << run.standardError();

  // Waits until `done` holds for the window's geometry; the last one seen.
  const auto waitFor = [&](auto done) {
    FrameGeometry seen = geometryOf(run, window);
    const auto giveUp = Clock::now() + patience;
    while (!done(seen) && Clock::now() < giveUp && !run.ended()) {
      std::this_thread::sleep_for(pollInterval);
      seen = geometryOf(run, window);
    }
    return seen;
  };
  if (c.leaveFullscreen) {
    const FrameGeometry full = waitFor([](const FrameGeometry& g) { return g.fullscreen; });
    ASSERT_TRUE(full.fullscreen) << full.text() << "\n" << run.standardError();
    run.commandOutput("xdotool windowfocus --sync " + window + " key alt+Return");
  }
  const FrameGeometry fitted = waitFor(
      [&](const FrameGeometry& g) { return fitsTheScreen(g, c.screenWidth, c.screenHeight); });
  EXPECT_TRUE(fitsTheScreen(fitted, c.screenWidth, c.screenHeight))
      << "on " << c.screenWidth << "x" << c.screenHeight << ": " << fitted.text() << "\n"
      << run.standardError();
  EXPECT_FALSE(run.ended()) << run.standardError();
  fs::remove_all(directory);
}

INSTANTIATE_TEST_SUITE_P(
    Openbox, FrameFit,
    testing::Values(FitCase{"laptop", 1366, 768, "", false},
                    FitCase{"fullHd", 1920, 1080, "", false},
                    FitCase{"savedOnALargerScreen", 1366, 768, "[window]\nsize = 1200x900\n",
                            false},
                    FitCase{"backFromFullscreen", 1366, 768,
                            "[window]\nsize = 1200x900\nfullscreen = true\n", true}),
    [](const testing::TestParamInfo<FitCase>& param) { return std::string(param.param.name); });

}  // namespace
