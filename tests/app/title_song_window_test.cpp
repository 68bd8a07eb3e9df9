// The title song in the window, played to a PulseAudio server's null sink as on a desktop and
// recorded from the sink's monitor: it is the card's song all through, at its own length, with
// no rumble the card never made. (When it begins is a timed figure: bench_sdl_song prints it.)
#include <gtest/gtest.h>

#include "bench/song_match.h"
#include "bench/sound_server.h"
#include "support/run_kopflos.h"
#include "support/window_support.h"

namespace {

using namespace window_support;

// The song ends 29.4 s after the start: the whole of it, on a busy machine.
constexpr auto songPatience = std::chrono::seconds(120);

TEST(SoundServerWindow, TheTitleSongIsHeardAsTheCardPlayedIt) {
  if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is missing: scripts/install-deps.sh --test";
  if (!sound_server::available()) {
    GTEST_SKIP() << "pulseaudio or parec is missing: scripts/install-deps.sh --test";
  }
  const std::string suffix = std::to_string(testing_support::currentProcessId());
  // What the card plays up to the chooser, where the headless runner's script runs out.
  const auto card = testing_support::runHeadless(
      testing_support::freshRunDirectory("title-song-card-" + suffix), "wait:31");
  const song_match::Track song = song_match::readCardWave(card.audio(1));
  ASSERT_FALSE(song.levels.empty()) << card.standardError;

  const fs::path directory = testing_support::freshRunDirectory("title-song-window-" + suffix);
  sound_server::PrivateServer server(directory);
  ASSERT_TRUE(server.ok()) << "the private PulseAudio did not start";
  sound_server::SinkRecording recording(server, directory / "heard.raw");
  ASSERT_TRUE(recording.ok());
  VirtualDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  std::vector<std::string> environment = server.clientEnvironment();
  environment.push_back("SDL_AUDIODRIVER=pulseaudio");
  WindowRun run(display, directory, {}, environment);
  ASSERT_GT(run.pid(), 0);

  // Until the recording holds as much as the song from its first sound on, and a second more.
  const auto giveUp = Clock::now() + songPatience;
  const auto heardEnough = [&] {
    const song_match::Track heard =
        song_match::readRecording(recording.file(), sound_server::recordingRateHz);
    const auto [first, last] = song_match::soundRange(heard);
    return first < last &&
           heard.seconds() - static_cast<double>(first) / heard.rateHz >= song.seconds() + 1.0;
  };
  while (!heardEnough() && Clock::now() < giveUp && !run.ended()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  ASSERT_FALSE(run.ended()) << run.standardError();
  ASSERT_EQ(run.standardError().find("no audio device"), std::string::npos) << run.standardError();
  recording.finish();

  const auto heard = song_match::find(
      song, song_match::readRecording(recording.file(), sound_server::recordingRateHz));
  ASSERT_TRUE(heard.has_value()) << "nothing was heard";
  // A device that plays the song at a wrong pace or holds a level gives a few stretches that
  // agree at most; a busy machine may cost one or two.
  EXPECT_GE(heard->goodShare, 0.8) << "worst stretch " << heard->worstCorrelation;
  EXPECT_NEAR(heard->heardSeconds, heard->cardSeconds, 0.25);
  EXPECT_LE(heard->worstLowShare, heard->cardWorstLowShare + 0.15) << "a rumble below 50 Hz";
}

}  // namespace
