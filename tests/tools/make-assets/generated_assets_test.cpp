// Tests of the asset generator: it runs the real generator and checks what it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "format_readers.h"
#include "generator_run.h"
#include "sound_measures.h"
#include "support/pcx_decoder.h"
#include "tools/make-assets/data_files.h"

namespace assettest {
namespace {

namespace fs = std::filesystem;
using testing_support::decodePcx;
using testing_support::PcxContents;

// The listed data files whose names end in `ending`: the pictures or the sounds.
std::vector<std::string> listed(std::string_view ending) {
  std::vector<std::string> names;
  for (const std::string_view name : dataFileNames) {
    if (name.ends_with(ending)) names.emplace_back(name);
  }
  return names;
}

// Runs the generator once for the whole suite and keeps its output.
class GeneratedAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch = makeTemporaryDirectory();
    ASSERT_EQ(runGenerator(quoted(scratch / "first"), scratch / "first.err"), 0);
  }
  static void TearDownTestSuite() { fs::remove_all(scratch); }

  static std::vector<uint8_t> asset(const std::string& name) {
    return readWholeFile(scratch / "first" / name);
  }

  static fs::path scratch;
};

fs::path GeneratedAssets::scratch;

TEST_F(GeneratedAssets, PicturesAreStandard320x200PcxFiles) {
  for (const std::string& name : listed(".pcx")) {
    SCOPED_TRACE(name);
    const PcxContents pcx = decodePcx(asset(name));
    EXPECT_EQ(pcx.manufacturer, 10);
    EXPECT_EQ(pcx.version, 5);
    EXPECT_EQ(pcx.encoding, 1);
    EXPECT_EQ(pcx.bitsPerPixel, 8);
    EXPECT_EQ(pcx.xMin, 0);
    EXPECT_EQ(pcx.yMin, 0);
    EXPECT_EQ(pcx.xMax, 319);
    EXPECT_EQ(pcx.yMax, 199);
    EXPECT_EQ(pcx.planes, 1);
    EXPECT_EQ(pcx.bytesPerLine, 320);
    EXPECT_EQ(pcx.paletteType, 1);
    EXPECT_EQ(pcx.pixels.size(), 320u * 200u);
    EXPECT_EQ(pcx.paletteMarker, 12);
    EXPECT_EQ(pcx.bytesAfterMarker, 768u);
  }
}

TEST_F(GeneratedAssets, PalettesKeepEntryZeroBlackAndTextColoursLight) {
  for (const std::string& name : listed(".pcx")) {
    SCOPED_TRACE(name);
    const PcxContents pcx = decodePcx(asset(name));
    EXPECT_EQ(pcx.palette[0], (std::array<uint8_t, 3>{0, 0, 0}));
    // The credits page prints in colour 15 or 16 over the chooser's palette, on black.
    for (size_t entry : {15u, 16u}) {
      for (uint8_t component : pcx.palette[entry]) EXPECT_GE(component, 180) << "entry " << entry;
    }
  }
}

TEST_F(GeneratedAssets, PicturesUseManyColoursOfTheirPalette) {
  for (const std::string& name : listed(".pcx")) {
    SCOPED_TRACE(name);
    const PcxContents pcx = decodePcx(asset(name));
    const std::set<uint8_t> used(pcx.pixels.begin(), pcx.pixels.end());
    EXPECT_GE(used.size(), 200u);
  }
}

struct SoundCase {
  const char* name;
  uint32_t rateHz;
  int channels;
  double shortestS;
  double longestS;
};

TEST_F(GeneratedAssets, SoundsAreCanonical8BitPcmWithTheirRateAndLength) {
  const SoundCase cases[] = {{"Song.wav", 11025, 2, 10.0, 15.0},
                             {"schuss.wav", 22050, 1, 0.1, 0.5},
                             {"dat2.wav", 11025, 1, 0.2, 0.8},
                             {"dat3.wav", 8000, 1, 0.2, 1.0}};
  for (const SoundCase& sound : cases) {
    SCOPED_TRACE(sound.name);
    const std::vector<uint8_t> file = asset(sound.name);
    const WavContents wav = readWav(file);
    EXPECT_EQ(wav.riffTag, "RIFF");
    EXPECT_EQ(wav.riffLength, file.size() - 8);
    EXPECT_EQ(wav.waveTag, "WAVE");
    EXPECT_EQ(wav.formatTag, "fmt ");
    EXPECT_EQ(wav.formatLength, 16u);
    EXPECT_EQ(wav.formatCode, 1);
    EXPECT_EQ(wav.channels, sound.channels);
    EXPECT_EQ(wav.rateHz, sound.rateHz);
    EXPECT_EQ(wav.byteRate, sound.rateHz * static_cast<uint32_t>(sound.channels));
    EXPECT_EQ(wav.blockAlign, sound.channels);
    EXPECT_EQ(wav.bitsPerSample, 8);
    EXPECT_EQ(wav.dataTag, "data");
    EXPECT_EQ(wav.dataLength, file.size() - 44);
    EXPECT_EQ(wav.samples.size() % static_cast<size_t>(sound.channels), 0u);
    const double seconds = static_cast<double>(wav.samples.size()) / wav.byteRate;
    EXPECT_GE(seconds, sound.shortestS);
    EXPECT_LE(seconds, sound.longestS);
  }
}

TEST_F(GeneratedAssets, SoundsAreLoudWithoutClippingAndEndInSilence) {
  for (const std::string& name : listed(".wav")) {
    SCOPED_TRACE(name);
    const WavContents wav = readWav(asset(name));
    ASSERT_FALSE(wav.samples.empty());
    const auto [low, high] = std::minmax_element(wav.samples.begin(), wav.samples.end());
    EXPECT_GE(std::max(128 - *low, *high - 128), 64) << "too quiet";
    // Samples pinned at the extremes would mean the synthesis clipped.
    EXPECT_GT(*low, 0);
    EXPECT_LT(*high, 255);
    // A sound that stops abruptly clicks; each fades out.
    for (size_t i = wav.samples.size() - static_cast<size_t>(wav.channels); i < wav.samples.size();
         ++i) {
      EXPECT_NEAR(wav.samples[i], 128, 3);
    }
  }
}

TEST_F(GeneratedAssets, TheShotIsABangThatSmallSpeakersPlayOverALowBody) {
  const WavContents wav = readWav(asset("schuss.wav"));
  const Spectrum spectrum = spectrumOf(centredSamples(wav), wav.rateHz);
  // Measured 83 % from 300 Hz and 68 % from 300 Hz to 3 kHz; a shot that was mostly thump had 13 %
  // and 9 %, and a laptop's speaker played it as a dull knock.
  EXPECT_GT(spectrum.shareBetween(300, wav.rateHz), 0.7);
  EXPECT_GT(spectrum.shareBetween(300, 3000), 0.55);
  // The thump under it stays (measured 14 % below 200 Hz).
  EXPECT_GT(spectrum.shareBetween(0, 200), 0.05);
}

TEST_F(GeneratedAssets, TheBleatsMIsShortAndSofterThanItsQuaveringVowel) {
  const WavContents wav = readWav(asset("dat3.wav"));
  const BleatParts bleat = splitBleat(centredSamples(wav), wav.rateHz);
  // Measured: an "m" of 50 ms at -5.3 dB against a vowel of 740 ms whose loudness shakes by 9.2 dB;
  // before, an "m" of 90 ms at +6.5 dB made a hum with a vowel after it, shaking by 4.7 dB.
  EXPECT_GE(bleat.nasalEndS, 0.02) << "no m";
  EXPECT_LE(bleat.nasalEndS, 0.07);
  EXPECT_LT(bleat.nasalEndS, (bleat.vowelEndS - bleat.nasalEndS) / 4);
  EXPECT_LT(decibels(bleat.nasalRms / bleat.vowelRms), -3);
  EXPECT_GT(bleat.quaverDepthDb, 7);
}

TEST_F(GeneratedAssets, GeneratorWritesTheSameBytesEveryRun) {
  ASSERT_EQ(runGenerator(quoted(scratch / "second"), scratch / "second.err"), 0);
  for (const std::string_view name : dataFileNames) {
    EXPECT_EQ(readWholeFile(scratch / "first" / name), readWholeFile(scratch / "second" / name))
        << name;
  }
}

TEST_F(GeneratedAssets, GeneratorWritesTheListedFilesAndNothingElse) {
  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(scratch / "first")) {
    written.insert(entry.path().filename().string());
  }
  // No file half written or left over from writing beside them.
  EXPECT_EQ(written, std::set<std::string>(dataFileNames.begin(), dataFileNames.end()));
}

TEST_F(GeneratedAssets, GeneratorRefusesBadArgumentsWithAMessage) {
  const fs::path errors = scratch / "bad.err";
  EXPECT_EQ(runGenerator("", errors), 2);
  EXPECT_NE(readWholeFile(errors).size(), 0u);
  EXPECT_EQ(runGenerator("one two", errors), 2);
  EXPECT_EQ(runGenerator("--icons one", errors), 2);
  EXPECT_EQ(runGenerator("--icons one two three", errors), 2);

  // A directory that cannot exist: its parent is a regular file.
  const fs::path blocked = scratch / "first" / dataFileNames.front() / "inside";
  EXPECT_EQ(runGenerator(quoted(blocked), errors), 1);
  const std::vector<uint8_t> message = readWholeFile(errors);
  EXPECT_NE(std::string(message.begin(), message.end()).find("inside"), std::string::npos);
}

}  // namespace
}  // namespace assettest
