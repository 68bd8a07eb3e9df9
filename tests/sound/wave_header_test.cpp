// WAV headers with the chunks and fields the reader tests, made in the test.
#include "sound/wave_header.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "sound_machine.h"

namespace {

using sound_testing::SoundMachine;
using sound_testing::WaveFile;

WaveFile plainFile() {
  WaveFile file;
  file.samples = "abcd";
  return file;
}

TEST(WaveHeader, ChunksInTheirFixedOrderWithEightBitSamplesAreValid) {
  struct Case {
    const char* what;
    WaveFile file;
    bool valid;
    int16_t dataPosition;
  };
  auto with = [](auto change) {
    WaveFile file = plainFile();
    change(file);
    return file;
  };
  const Case cases[] = {
      {"plain 8-bit PCM", plainFile(), true, 44},
      {"identifiers in any letter case", with([](WaveFile& f) {
         f.riffId = "riff";
         f.formType = "WaVe";
         f.formatId = "FMT ";
         f.dataId = "DATA";
       }),
       true, 44},
      {"a two-byte format extension", with([](WaveFile& f) {
         f.formatLength = 18;
         f.extension = "xy";
       }),
       true, 46},
      {"a fact chunk of four bytes",
       with([](WaveFile& f) { f.chunksBeforeData = "fact" + WaveFile::number(4, 4) + "1234"; }),
       true, 56},
      // The fact chunk is taken to hold four bytes whatever its length says.
      {"a fact chunk of eight bytes",
       with([](WaveFile& f) { f.chunksBeforeData = "fact" + WaveFile::number(8, 4) + "12345678"; }),
       false, 56},
      {"a fact chunk claiming eight bytes but holding four",
       with([](WaveFile& f) { f.chunksBeforeData = "FACT" + WaveFile::number(8, 4) + "1234"; }),
       true, 56},
      {"a list chunk before the data",
       with([](WaveFile& f) { f.chunksBeforeData = "LIST" + WaveFile::number(4, 4) + "INFO"; }),
       false, 44},
      {"16-bit samples", with([](WaveFile& f) { f.bitsPerSample = 16; }), false, 44},
      {"8-bit stereo", with([](WaveFile& f) { f.channelCount = 2; }), true, 44},
      {"an encoding other than PCM", with([](WaveFile& f) { f.formatTag = 7; }), true, 44},
      {"not RIFF", with([](WaveFile& f) { f.riffId = "RIFX"; }), false, 44},
      {"not WAVE", with([](WaveFile& f) { f.formType = "AVI "; }), false, 44},
      {"a format identifier without its blank", with([](WaveFile& f) { f.formatId = "fmtx"; }),
       false, 44},
      // A format chunk shorter than 16 bytes is still read as 16.
      {"a short format length", with([](WaveFile& f) { f.formatLength = 14; }), true, 44},
      // The count is the low 16 bits of the difference: FFF0h is negative and skips nothing.
      {"the lowest format length", with([](WaveFile& f) { f.formatLength = INT32_MIN; }), true, 44},
      {"a format length whose low 16 bits skip two", with([](WaveFile& f) {
         f.formatLength = 0x10012;
         f.extension = "xy";
       }),
       true, 46},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    SoundMachine machine("wave-header");
    machine.writeFile("test.wav", test.file.bytes());
    const WaveHeader header = readWaveHeader("test.wav");
    EXPECT_EQ(header.headerValid, test.valid);
    EXPECT_EQ(header.dataPosition, test.dataPosition);
  }
}

TEST(WaveHeader, HandsOnTheFieldsAsStored) {
  SoundMachine machine("wave-fields");
  WaveFile file = plainFile();
  file.channelCount = 2;
  file.sampleRate = 11025;
  file.byteRate = 12345;      // not recomputed from the rate
  file.dataLength = 1000000;  // not compared with the file's size
  machine.writeFile("Test.WAV", file.bytes());
  const WaveHeader header = readWaveHeader("test.wav");  // names match in any letter case
  EXPECT_TRUE(header.headerValid);
  EXPECT_EQ(header.channelCount, 2);
  EXPECT_EQ(header.sampleRate, 11025);
  EXPECT_EQ(header.byteRate, 12345);
  EXPECT_EQ(header.dataLength, 1000000);
}

TEST(WaveHeader, MissingEmptyAndShortFilesAreInvalid) {
  SoundMachine machine("wave-missing");
  EXPECT_FALSE(readWaveHeader("nothere.wav").headerValid);
  EXPECT_TRUE(std::filesystem::exists(machine.directory / "nothere.wav"));  // created empty
  machine.writeFile("short.wav", plainFile().bytes().substr(0, 30));
  EXPECT_FALSE(readWaveHeader("short.wav").headerValid);
}

}  // namespace
