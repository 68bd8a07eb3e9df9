// Tests of what a headless run writes: port trace, shots, sounds and transcript.
#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string_view>

#include "session/session.h"
#include "support/headless_session.h"
#include "support/png_read_back.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Runs a headless session against a directory of the test's own and reads back the files it
// leaves. A test fills SessionSettings, builds the session, feeds it frames, port accesses, sound
// or text, and lets its waits move the script on. Some captures are complete only once the session
// has finished or been destroyed, so those tests close an inner block before reading. Failures
// arrive as a thrown Stop, from the constructor or from finish. The constant below stands for a
// wait with no time limit.
constexpr double forever = std::numeric_limits<double>::infinity();

// A fresh directory of the test's own, removed afterwards.
class CaptureTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The name comes from the test alone, so a run that was broken off leaves its files in the
    // same place; they are removed before the directory is made again.
    dir_ = fs::path(testing::TempDir()) / (std::string("headless-") + test->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Binary mode keeps line ends and sample bytes as written. A file that cannot be opened reads as
  // an empty string, so a missing capture fails the comparison instead of throwing.
  static std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // Runs the wait-and-shot script given as a text or as a file.
  void shotsAfterAWait(bool fromFile);

  fs::path dir_;
};

// --- port trace

struct PortCase {
  const char* name;
  // Each access is (is a write, port, value), in the order portAccess takes them.
  std::vector<std::tuple<bool, uint16_t, uint8_t>> accesses;
  const char* expected;
};

// A run is a series of reads with the same port and value. Reads of 22e giving 00, 00, 80, 80
// become "in 22e 00 x 2" and "in 22e 80 x 2"; a single read gets no count. The line can only be
// written once the run is known to be over, which is why the session is destroyed before the file
// is read.
TEST_F(CaptureTest, PortTraceFoldsRunsOfIdenticalReads) {
  const PortCase cases[] = {
      {"one write and one read",
       {{true, 0x0A, 0x05}, {false, 0x08, 0x02}},
       "out 0a 05\nin 08 02\n"},
      {"wide port", {{true, 0x22C, 0xD1}}, "out 22c d1\n"},
      {"a run of reads, left pending at the end",
       {{false, 0x22E, 0x00}, {false, 0x22E, 0x00}, {false, 0x22E, 0x00}},
       "in 22e 00 x 3\n"},
      {"a changed value starts a new run",
       {{false, 0x22E, 0x00}, {false, 0x22E, 0x00}, {false, 0x22E, 0x80}, {false, 0x22E, 0x80}},
       "in 22e 00 x 2\nin 22e 80 x 2\n"},
      {"another port starts a new run",
       {{false, 0x08, 0x00}, {false, 0x09, 0x00}, {false, 0x09, 0x00}},
       "in 08 00\nin 09 00 x 2\n"},
      {"a write ends a run, even to the same port",
       {{false, 0x20, 0x01}, {false, 0x20, 0x01}, {true, 0x20, 0x01}, {false, 0x20, 0x01}},
       "in 20 01 x 2\nout 20 01\nin 20 01\n"},
      {"writes never fold", {{true, 0x0C, 0x00}, {true, 0x0C, 0x00}}, "out 0c 00\nout 0c 00\n"},
  };
  for (const PortCase& test : cases) {
    SCOPED_TRACE(test.name);
    // The cases share one path, so the expected texts also require each session to start the file
    // over rather than append to it.
    const fs::path path = dir_ / "ports.txt";
    {
      session::SessionSettings settings;
      settings.portTracePath = path.string();
      testing_support::HeadlessSession host(settings);
      EXPECT_TRUE(host.tracesPorts());
      for (const auto& [isWrite, port, value] : test.accesses)
        host.portAccess(isWrite, port, value);
    }
    EXPECT_EQ(readFile(path), test.expected);
  }
}

TEST_F(CaptureTest, WithoutATraceFilePortAccessesAreIgnored) {
  testing_support::HeadlessSession host(session::SessionSettings{});
  EXPECT_FALSE(host.tracesPorts());
  host.portAccess(true, 0x20, 0x20);
}

// --- shots

using testing_support::readPng;

TEST_F(CaptureTest, ShotKeepsColourNumbersAndTheirPalette) {
  // A 4x2 mode-13h frame using colours from both ends of the 256.
  const std::vector<uint8_t> pixels = {0, 1, 15, 16, 200, 254, 255, 7};
  std::vector<uint8_t> palette(256 * 3);
  // The three channels follow different formulas so that swapped channels or shifted entries show.
  // Entry 200 is (200, 55, 120), since 200 * 7 = 1400 wraps to 120 in a byte.
  for (int i = 0; i < 256; ++i) {
    palette[i * 3] = static_cast<uint8_t>(i);
    palette[i * 3 + 1] = static_cast<uint8_t>(255 - i);
    palette[i * 3 + 2] = static_cast<uint8_t>(i * 7);
  }
  session::SessionSettings settings;
  settings.scriptText = "shot:title-1 1 shot:after";
  settings.shotsDir = (dir_ / "nested" / "shots").string();  // made when missing
  testing_support::HeadlessSession host(settings);
  // The frame has to be presented before the wait, because the shot is taken during the wait from
  // the frame presented last.
  host.present(Frame{4, 2, 0x13, pixels, palette, 256});
  // One input wait takes the first shot and goes no further than the key "1"; the shot behind that
  // key stays untaken.
  host.wait(forever, Wait::input);

  const auto shot = readPng(dir_ / "nested" / "shots" / "title-1.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 4u);
  EXPECT_EQ(shot->height, 2u);
  EXPECT_EQ(shot->bitDepth, 8);
  EXPECT_EQ(shot->colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(shot->pixels, pixels);
  ASSERT_EQ(shot->palette.size(), 256u * 3);
  for (int i : {0, 16, 200, 255}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shot->palette[i * 3], palette[i * 3]);
    EXPECT_EQ(shot->palette[i * 3 + 1], palette[i * 3 + 1]);
    EXPECT_EQ(shot->palette[i * 3 + 2], palette[i * 3 + 2]);
  }
  // The second shot waits for the next input wait.
  EXPECT_FALSE(fs::exists(dir_ / "nested" / "shots" / "after.png"));
}

TEST_F(CaptureTest, ShotsAfterAWaitAreTakenWhenItsTimeComesEvenWhileTheProgramIsBusy) {
  // A script file, read a word ahead as the run goes, keeps the rule of a script given whole.
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "file" : "text");
    // Clearing the directory keeps the second pass from finding the pictures of the first and
    // passing on them.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    shotsAfterAWait(fromFile);
  }
}

// The script's wait falls due at 1.0 s, inside a clock wait of 5 s, so that call returns early at
// 1.0. The busy shot must show the early frame although a later one is presented before the file
// is read.
void CaptureTest::shotsAfterAWait(bool fromFile) {
  // Each frame is filled with a single colour number, so the pixels of a shot tell which of the
  // two screens was taken.
  const std::vector<uint8_t> early = {1, 1};
  const std::vector<uint8_t> late = {2, 2};
  const std::vector<uint8_t> palette(256 * 3, 0);
  const std::string script = "wait:1 shot:busy 1 shot:keyed";
  session::SessionSettings settings;
  if (fromFile) {
    settings.scriptPath = (dir_ / "script.txt").string();
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the session opens it.
    std::ofstream(settings.scriptPath) << script;
  } else {
    settings.scriptText = script;
  }
  settings.shotsDir = dir_.string();
  testing_support::HeadlessSession host(settings);
  host.present(Frame{2, 1, 0x13, early, palette, 256});
  // The clock stops at the wait:'s moment and the screen of that moment is taken.
  host.wait(5.0, Wait::clock);
  EXPECT_DOUBLE_EQ(host.now(), 1.0);
  host.present(Frame{2, 1, 0x13, late, palette, 256});
  host.wait(5.0, Wait::clock);
  const auto busy = readPng(dir_ / "busy.png");
  ASSERT_TRUE(busy);
  EXPECT_EQ(busy->pixels, early);
  // Keys and the shots behind them still wait for the program to wait for input.
  Input input;
  // Two clock waits have passed by now, yet no key may be handed over, since neither was a wait
  // for input.
  host.takeDue(input);
  EXPECT_TRUE(input.keys.empty());
  EXPECT_FALSE(fs::exists(dir_ / "keyed.png"));
  host.wait(forever, Wait::input);
  host.takeDue(input);
  // The single scripted "1" arrives as two entries in keys.
  EXPECT_EQ(input.keys.size(), 2u);
}

TEST_F(CaptureTest, SixteenColourShotStaysEightBitsAPixel) {
  // Mode 12h draws with 16 colours; the file still holds one byte per pixel.
  std::vector<uint8_t> pixels(640 * 480, 1);
  // The first and last pixels differ from the rest, so a picture that is shifted, cut short or
  // flipped does not compare equal.
  pixels[0] = 15;
  pixels[640 * 480 - 1] = 9;
  std::vector<uint8_t> palette(256 * 3, 0);
  palette[15 * 3] = palette[15 * 3 + 1] = palette[15 * 3 + 2] = 255;
  session::SessionSettings settings;
  settings.scriptText = "shot:menu";
  settings.shotsDir = dir_.string();
  testing_support::HeadlessSession host(settings);
  // The palette passed in has 256 entries, but the frame declares 16 colours, and the file is
  // expected to keep just those 16 * 3 = 48 bytes.
  host.present(Frame{640, 480, 0x12, pixels, palette, 16});
  host.wait(forever, Wait::input);  // the shot; the script has run out

  const auto shot = readPng(dir_ / "menu.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->bitDepth, 8);
  EXPECT_EQ(shot->colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(shot->palette.size(), 16u * 3);
  EXPECT_EQ(shot->palette[15 * 3], 255);
  EXPECT_EQ(shot->pixels, pixels);
}

// With nothing presented yet, the shot falls back to a 320 by 200 picture filled with colour 0.
TEST_F(CaptureTest, ShotBeforeAnyFrameIsABlankScreen) {
  session::SessionSettings settings;
  settings.scriptText = "shot:early 1";
  settings.shotsDir = dir_.string();
  testing_support::HeadlessSession host(settings);
  host.wait(forever, Wait::input);
  const auto shot = readPng(dir_ / "early.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 320u);
  EXPECT_EQ(shot->height, 200u);
  EXPECT_EQ(shot->pixels, std::vector<uint8_t>(320 * 200, 0));
}

TEST_F(CaptureTest, ShotsDirThatCannotBeMadeStopsTheStart) {
  // An ordinary file occupies the path, so no directory can be made there, whatever rights the
  // test runs with.
  std::ofstream(dir_ / "file") << "x";
  session::SessionSettings settings;
  settings.shotsDir = (dir_ / "file").string();
  try {
    testing_support::HeadlessSession host(settings);
    ADD_FAILURE() << "no Stop thrown";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.exitStatus, 1);
    // The match ends at the colon because the text after it is the system's own wording.
    EXPECT_NE(stop.reason.find("cannot make shots directory '" + (dir_ / "file").string() + "': "),
              std::string::npos);
  }
}

// --- sounds

struct Wav {
  std::string riff, wave, fmt, data;
  uint32_t riffBytes = 0, fmtBytes = 0, rateHz = 0, bytesPerSecond = 0, dataBytes = 0;
  uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  std::string samples;
};

// Reads the fixed 44-byte header by offset and takes the rest as samples. A shorter file, or a
// missing one read as empty, gives a Wav still at its defaults, which then fails the checks on its
// tags. Numbers are little-endian: the bytes 40 1F 00 00 give 0x1F40 = 8000.
Wav parseWav(const std::string& file) {
  auto u32 = [&](std::size_t at) {
    // Each char goes through uint8_t first, since a signed char of 0x80 or more would extend its
    // sign over the higher bytes. The top byte is widened to uint32_t so that its shift cannot
    // reach the sign bit of an int.
    return static_cast<uint32_t>(static_cast<uint8_t>(file[at]) |
                                 static_cast<uint8_t>(file[at + 1]) << 8 |
                                 static_cast<uint8_t>(file[at + 2]) << 16 |
                                 static_cast<uint32_t>(static_cast<uint8_t>(file[at + 3])) << 24);
  };
  auto u16 = [&](std::size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1])
                                                                      << 8);
  };
  Wav wav;
  if (file.size() < 44) return wav;
  wav.riff = file.substr(0, 4);
  wav.riffBytes = u32(4);
  wav.wave = file.substr(8, 4);
  wav.fmt = file.substr(12, 4);
  wav.fmtBytes = u32(16);
  wav.format = u16(20);
  wav.channels = u16(22);
  wav.rateHz = u32(24);
  wav.bytesPerSecond = u32(28);
  wav.blockAlign = u16(32);
  wav.bits = u16(34);
  wav.data = file.substr(36, 4);
  wav.dataBytes = u32(40);
  wav.samples = file.substr(44);
  return wav;
}

// A sound lasts from speaker on to speaker off, and the chunks queued in between are joined: 3 + 2
// bytes make the 5 of 01.wav. The chunk queued before the speaker is first switched on gets no
// file and uses up no number.
TEST_F(CaptureTest, EachSoundBecomesOneNumberedWav) {
  const fs::path audio = dir_ / "audio";
  {
    session::SessionSettings settings;
    settings.audioDir = audio.string();
    testing_support::HeadlessSession host(settings);
    const std::vector<uint8_t> first = {0x80, 0xFF, 0x00};
    const std::vector<uint8_t> second = {0x10, 0x20};
    host.queueAudio(first, 8000, 1);  // speaker off: played, but no sound of its own
    host.speaker(true);
    host.queueAudio(first, 8000, 1);
    host.queueAudio(second, 8000, 1);
    host.speaker(false);
    host.speaker(true);  // a sound with nothing played
    host.speaker(false);
    host.speaker(true);
    host.queueAudio(second, 22222, 2);
    // Still on when the run ends: written all the same.
  }
  const Wav one = parseWav(readFile(audio / "01.wav"));
  EXPECT_EQ(one.riff, "RIFF");
  // The RIFF size leaves out the 8 bytes of its own tag and size field, so it is 44 - 8 = 36 plus
  // the data. The odd length of 5 is not padded.
  EXPECT_EQ(one.riffBytes, 36u + 5u);
  EXPECT_EQ(one.wave, "WAVE");
  EXPECT_EQ(one.fmt, "fmt ");
  EXPECT_EQ(one.fmtBytes, 16u);
  EXPECT_EQ(one.format, 1);
  EXPECT_EQ(one.channels, 1);
  EXPECT_EQ(one.rateHz, 8000u);
  EXPECT_EQ(one.bytesPerSecond, 8000u);
  EXPECT_EQ(one.blockAlign, 1);
  EXPECT_EQ(one.bits, 8);
  EXPECT_EQ(one.data, "data");
  EXPECT_EQ(one.dataBytes, 5u);
  // The explicit length is needed because the samples contain a zero byte, where a plain literal
  // would end.
  EXPECT_EQ(one.samples, std::string("\x80\xFF\x00\x10\x20", 5));

  // Switching the speaker on and off with nothing queued still takes a number and leaves a header
  // with no samples.
  const Wav two = parseWav(readFile(audio / "02.wav"));
  EXPECT_EQ(two.data, "data");
  EXPECT_EQ(two.dataBytes, 0u);
  EXPECT_EQ(two.riffBytes, 36u);
  EXPECT_TRUE(two.samples.empty());

  const Wav three = parseWav(readFile(audio / "03.wav"));
  EXPECT_EQ(three.channels, 2);
  EXPECT_EQ(three.rateHz, 22222u);
  // Two channels of one byte each make a 2-byte block, and 22222 * 2 = 44444 bytes a second.
  EXPECT_EQ(three.bytesPerSecond, 44444u);
  EXPECT_EQ(three.blockAlign, 2);
  EXPECT_EQ(three.samples, "\x10\x20");
  EXPECT_FALSE(fs::exists(audio / "04.wav"));
}

// --- transcript

TEST_F(CaptureTest, TranscriptLinesAreUtf8AndWrittenAtEveryInputWait) {
  const fs::path path = dir_ / "transcript.txt";
  session::SessionSettings settings;
  settings.scriptText = "1 j";
  settings.transcriptPath = path.string();
  {
    testing_support::HeadlessSession host(settings);
    // Byte 84 is "ä" in code page 437 and becomes the two bytes C3 A4 in UTF-8.
    host.textPrinted(3, 10, 14, "K\x84se");
    // Readable while the program waits for a key.
    host.wait(forever, Wait::input);
    EXPECT_EQ(readFile(path), "3,10,14: K\xC3\xA4se\n");
    host.textPrinted(0, 0, 255, "");
    // A timed wait brings the file up to date too. The empty text keeps its line, with the space
    // after the colon.
    host.wait(10, Wait::timed);
    EXPECT_EQ(readFile(path), "3,10,14: K\xC3\xA4se\n0,0,255: \n");
    // A host that ends without finish() still leaves every line.
    host.textPrinted(25, 80, 7, "end");
  }
  EXPECT_EQ(readFile(path), "3,10,14: K\xC3\xA4se\n0,0,255: \n25,80,7: end\n");
}

TEST_F(CaptureTest, UnwritableTranscriptStopsTheStart) {
  session::SessionSettings settings;
  // The parent directory does not exist, so opening the file fails and the constructor throws
  // before anything runs.
  settings.transcriptPath = (dir_ / "missing-dir" / "t.txt").string();
  try {
    testing_support::HeadlessSession host(settings);
    ADD_FAILURE() << "no Stop thrown";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.exitStatus, 1);
    EXPECT_EQ(stop.reason, "cannot write transcript '" + settings.transcriptPath +
                               "': No such file or directory");
  }
}

#ifdef _WIN32
// Windows makes a symbolic link only with a privilege, and its C++ library makes none at all.
constexpr bool linksCanBeMade = false;
#else
constexpr bool linksCanBeMade = true;
#endif

TEST_F(CaptureTest, WhatIsLeftAtTheEndIsWrittenByFinishWhichSaysAFailure) {
  // Too little for a write to fail during the run: the failure comes with the last flush.
  fs::create_directories(dir_ / "audio");
  // This is both the name of the link case and the key by which the loop recognises it.
  const std::string_view throughLink = "sound still playing";
  // /dev/full can be opened, but writing to it fails with "No space left on device". The sound
  // file's name is chosen by the session, so a link is put where the first sound will go.
  if (linksCanBeMade) fs::create_symlink("/dev/full", dir_ / "audio" / "01.wav");
  const struct {
    const char* name;
    std::function<void(session::SessionSettings&)> set;
    std::function<void(testing_support::HeadlessSession&)> use;
    std::string reason;
  } cases[] = {
      {"port trace", [](session::SessionSettings& s) { s.portTracePath = "/dev/full"; },
       [](testing_support::HeadlessSession& host) {
         host.portAccess(true, 0x3C8, 1);
         host.portAccess(false, 0x3DA, 8);
       },
       "cannot write port trace '/dev/full': No space left on device"},
      {"transcript", [](session::SessionSettings& s) { s.transcriptPath = "/dev/full"; },
       [](session::Session& host) { host.textPrinted(1, 1, 7, "Hallo"); },
       "cannot write transcript '/dev/full': No space left on device"},
      {throughLink.data(),
       [this](session::SessionSettings& s) { s.audioDir = (dir_ / "audio").string(); },
       [](testing_support::HeadlessSession& host) {
         host.speaker(true);
         host.queueAudio(std::vector<uint8_t>(100, 0x80), 11025, 1);
       },
       "cannot write sound '" + (dir_ / "audio" / "01.wav").string() +
           "': No space left on device"},
  };
  for (const auto& c : cases) {
    // Comparing with a string_view compares the characters, not the pointers. Without the link the
    // sound would be written normally and no Stop would come.
    if (!linksCanBeMade && c.name == throughLink) continue;
    SCOPED_TRACE(c.name);
    session::SessionSettings settings;
    c.set(settings);
    // The capture starts before the session is built and is read after it is destroyed, so a
    // second report from the destructor would be caught.
    testing::internal::CaptureStderr();
    {
      testing_support::HeadlessSession host(settings);
      c.use(host);
      try {
        host.finish();
        ADD_FAILURE() << "no Stop thrown";
      } catch (const Stop& stop) {
        EXPECT_EQ(stop.exitStatus, 1);
        EXPECT_EQ(stop.reason, c.reason);
      }
    }
    // Said once: the host going away does not try again.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

// Port trace and transcript both fail here, but one exception can carry only one reason. The
// transcript's failure is thrown and the port trace's goes to standard error with the program's
// name in front.
TEST_F(CaptureTest, FinishClosesEveryCaptureAfterOneFailsAndSaysEachFailure) {
  session::SessionSettings settings;
  settings.portTracePath = "/dev/full";
  settings.recordPath = (dir_ / "recording.txt").string();
  // 3600 seconds after midnight appears in the recording's first line as 01:00:00.00.
  settings.recordTimeOfDaySeconds = 3600;
  settings.transcriptPath = "/dev/full";
  testing::internal::CaptureStderr();
  {
    testing_support::HeadlessSession host(settings);
    host.portAccess(true, 0x3C8, 1);
    host.textPrinted(1, 1, 7, "Hallo");
    try {
      host.finish();
      ADD_FAILURE() << "no Stop thrown";
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.reason, "cannot write transcript '/dev/full': No space left on device");
    }
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kopflos: cannot write port trace '/dev/full': No space left on device\n");
  // The port trace failed first; the recording written after it still ends.
  EXPECT_EQ(readFile(dir_ / "recording.txt"), "recording:1 clock:01:00:00.00\nend:0\n");
}

}  // namespace
}  // namespace host
