// The window host on a machine without an audio device (SDL's dummy drivers): the program plays
// its sounds silently, says so once on standard error, and ends cleanly on SIGTERM (the dummy
// display has no window to close).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/proof_support.h"
#include "testkit/child_process.h"

namespace {

namespace fs = std::filesystem;
using namespace proof_testing;

// `kopflos` with its window host, started in `directory` with the dummy video and audio drivers
// and its transcript in the directory.
class WindowHostRun {
 public:
  explicit WindowHostRun(const fs::path& directory)
      : errorFile_(directory / "stderr.txt"),
        transcript_(directory / "transcript.txt"),
        child_({KOPFLOS_BINARY, "--data", directory.string(), "--transcript", transcript_.string()},
               options(errorFile_)) {}

  std::string standardError() const { return readFile(errorFile_); }

  // Waits until standard error holds `text` or the program has ended, at most `limitSeconds`.
  bool waitForError(const std::string& text, double limitSeconds) {
    return waitUntil([&] { return standardError().find(text) != std::string::npos; }, limitSeconds);
  }

  // Waits until the transcript holds `text`, which it does once the program has printed it and
  // waited (the intro waits after every step), at most `limitSeconds`.
  bool waitForTranscript(const std::string& text, double limitSeconds) {
    return waitUntil([&] { return readFile(transcript_).find(text) != std::string::npos; },
                     limitSeconds);
  }

  // Sends SIGTERM and returns the exit status; -1 if it did not end within 10 s.
  int terminate() {
    if (!ended()) kill(child_.id(), SIGTERM);
    return child_.waitFor(std::chrono::seconds(10)).value_or(-1);
  }

  // Whether the program has ended (it is then reaped).
  bool ended() { return child_.ended(); }

 private:
  // The dummy drivers, no BLASTER, and standard error into `errorFile`.
  static testing_support::ChildOptions options(const fs::path& errorFile) {
    testing_support::ChildOptions options;
    options.setEnvironment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    options.unsetEnvironment = {"BLASTER"};
    options.standardError = errorFile;
    return options;
  }

  template <typename Condition>
  bool waitUntil(Condition reached, double limitSeconds) {
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (std::chrono::steady_clock::now() < giveUp) {
      if (reached()) return true;
      if (ended()) return reached();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  fs::path errorFile_;
  fs::path transcript_;
  testing_support::ChildProcess child_;
};

const std::string silentNotice = "kopflos: no audio device";

// The lines of `text`.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class NoAudioDevice : public ::testing::Test {
 protected:
  void TearDown() override { removeUnlessFailed(directory_); }
  // Skips the test where SDL cannot open even its dummy display.
  void skipWithoutSdl(WindowHostRun& run) {
    if (run.ended() && run.standardError().find("cannot start SDL") != std::string::npos) {
      GTEST_SKIP() << run.standardError();
    }
  }
  fs::path directory_;
};

TEST_F(NoAudioDevice, SaysSoOnceAndEndsCleanlyWhenTheWindowIsClosedDuringTheIntro) {
  directory_ = runDirectory("no-audio-intro");
  WindowHostRun run(directory_);
  const bool told = run.waitForError(silentNotice, 20);
  skipWithoutSdl(run);
  ASSERT_TRUE(told) << run.standardError();
  // The intro's first line has come: well inside the intro, which prints for 16 s.
  ASSERT_TRUE(run.waitForTranscript("2,1,31: D", 20)) << run.standardError();
  EXPECT_FALSE(run.ended()) << run.standardError();
  EXPECT_EQ(run.terminate(), 128 + SIGTERM);
  const std::vector<std::string> lines = linesOf(run.standardError());
  ASSERT_EQ(lines.size(), 2u) << run.standardError();
  EXPECT_TRUE(lines[0].starts_with(silentNotice) && lines[0].ends_with("; playing silently"))
      << lines[0];
  EXPECT_EQ(lines[1], "kopflos: ended by SIGTERM");
}

TEST_F(NoAudioDevice, TheSongPlaysSilentlyToItsEndAndTheProgramGoesOn) {
  directory_ = runDirectory("no-audio-song");
  // A song of a fiftieth of a second, so the run gets past it soon after the intro (16 s); the
  // missing chooser picture then ends the program at the menu with a message of its own.
  const std::string samples(220, '\x80');
  std::string song = "RIFF";
  auto put32 = [&song](uint32_t value) {
    for (int i = 0; i < 4; ++i) song += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  auto put16 = [&song](uint16_t value) {
    song += static_cast<char>(value & 0xFF);
    song += static_cast<char>(value >> 8);
  };
  put32(36 + static_cast<uint32_t>(samples.size()));
  song += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(11025);
  put32(11025);
  put16(1);
  put16(8);
  song += "data";
  put32(static_cast<uint32_t>(samples.size()));
  std::ofstream(directory_ / "Song.wav", std::ios::binary | std::ios::trunc) << song + samples;
  fs::remove(directory_ / "chooser.pcx");

  WindowHostRun run(directory_);
  const bool atTheMenu = run.waitForError("Bad record number", 60);
  skipWithoutSdl(run);
  ASSERT_TRUE(atTheMenu) << run.standardError();
  // The message's screen stays until it is dismissed; a signal ends it too.
  EXPECT_FALSE(run.ended());
  EXPECT_EQ(run.terminate(), 128 + SIGTERM);
  const std::vector<std::string> lines = linesOf(run.standardError());
  ASSERT_EQ(lines.size(), 3u) << run.standardError();
  EXPECT_TRUE(lines[0].starts_with(silentNotice)) << lines[0];
  EXPECT_EQ(lines[1], "kopflos: Bad record number");
  EXPECT_EQ(lines[2], "kopflos: ended by SIGTERM");
}

}  // namespace
