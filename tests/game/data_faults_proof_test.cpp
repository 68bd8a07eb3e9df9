// Each of the six data files missing, empty, cut short, replaced by garbage or by a folder: the
// program ends with the message its reader gives, where the text cursor stands, or plays on; it
// never crashes or hangs.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <random>
#include <string>

#include "support/proof_support.h"

namespace {

namespace fs = std::filesystem;
using namespace proof_testing;
using testing_support::HeadlessRun;
using testing_support::runHeadless;

// What is done to the file before the run.
enum class Fault { missing, empty, cutInHeader, cutInData, garbage, folder };

// The fault's name in test names.
std::string faultName(Fault fault) {
  switch (fault) {
    case Fault::missing:
      return "Missing";
    case Fault::empty:
      return "Empty";
    case Fault::cutInHeader:
      return "CutInHeader";
    case Fault::cutInData:
      return "CutInData";
    case Fault::garbage:
      return "Garbage";
    case Fault::folder:
      return "Folder";
  }
  return "";
}

// Scripts that reach the moment each file is read. A wait at the start runs from the program's
// start, so the key after it is typed during the title wait (29.4 s to 32.4 s in).
// A game played to the prompt: the title picture, the song and the chooser are read on the way.
const std::string playToThePrompt = "1 <esc> x y n";
// One shot: the shot sound.
const std::string oneShot = "1 <space> <esc> x y n";
// The wait places the first figure, a person at (327,144); the move draws it and brings the
// crosshair to (340,135), where the shot hits it.
const std::string personHit = "wait:31.65 1 <down> <space> <esc> x y n";
// The wait places the first figure, a sheep at (258,133); four moves bring the crosshair to
// (280,120), where the shot hits it.
const std::string sheepHit = "wait:30.35 1 <left> <left> <left> <left> <space> <esc> x y n";

// One file, one fault, and how the program must end.
struct FileFault {
  std::string file;
  Fault fault = Fault::missing;
  std::string script;
  std::string message;  // empty: the program plays on to the prompt
  int exitStatus = 0;
  std::string cursor;      // row,column,colour of the text cursor when the file is read
  int capturesBefore = 0;  // the sounds played before the file is read
};

// Names the case in test listings.
void PrintTo(const FileFault& c, std::ostream* out) {
  *out << c.file << " " << faultName(c.fault);
}

// The file cut to `length` bytes, or filled with as many bytes of noise as it had.
std::string faultyContent(const std::string& original, Fault fault) {
  switch (fault) {
    case Fault::missing:
    case Fault::empty:
    case Fault::folder:
      return "";
    case Fault::cutInHeader:
      // A picture shorter than its palette; a sound cut inside its format chunk.
      return original.substr(0, original.starts_with("RIFF") ? 30 : 700);
    case Fault::cutInData:
      return original.substr(0, original.size() / 2);
    case Fault::garbage: {
      std::mt19937 noise(20240601);
      std::string bytes(original.size(), '\0');
      for (char& byte : bytes) byte = static_cast<char>(noise() & 0xFF);
      return bytes;
    }
  }
  return original;
}

class DataFileFault : public ::testing::TestWithParam<FileFault> {
 protected:
  void TearDown() override { removeUnlessFailed(directory_); }
  fs::path directory_;
};

TEST_P(DataFileFault, EndsWithItsMessageOrPlaysOn) {
  const FileFault& c = GetParam();
  directory_ = runDirectory(c.file + "-" + faultName(c.fault));
  const fs::path file = directory_ / c.file;
  const std::string original = readFile(file);
  ASSERT_FALSE(original.empty()) << "the built " << c.file << " is missing";
  if (c.fault == Fault::missing) {
    fs::remove(file);
  } else if (c.fault == Fault::folder) {
    fs::remove(file);
    fs::create_directory(file);
  } else {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << faultyContent(original, c.fault);
  }

  const HeadlessRun run = runHeadless(directory_, c.script);
  const std::vector<std::string> lines = run.transcriptLines();
  ASSERT_FALSE(lines.empty());
  if (c.message.empty()) {
    EXPECT_EQ(run.exitStatus, 0) << run.standardError;
    EXPECT_EQ(run.standardError, "");
    EXPECT_EQ(lines.back(), "12,15,10: Nochmal spielen (j/n)?");
  } else {
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.standardError;
    EXPECT_EQ(lines.back(), c.cursor + ": " + c.message);
    EXPECT_EQ(run.standardError, "kopflos: " + c.message + "\n");
    // A sound that fails is not played: the speaker never went on for it.
    EXPECT_EQ(captureCount(run), c.capturesBefore);
  }
  if (c.fault == Fault::missing) {
    // Opening the missing file created it, empty, and it stays.
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(readFile(file), "");
  }
  // DOS refuses to open a folder as a file, so the folder is neither read nor replaced.
  if (c.fault == Fault::folder) {
    EXPECT_TRUE(fs::is_directory(file));
  }
  if (c.fault == Fault::cutInData && original.starts_with("RIFF")) {
    // The sound plays to its full length, the bytes the file lacks as zeros.
    const std::string kept = readWave(faultyContent(original, c.fault)).samples;
    std::string expected = readWave(original).samples;
    ASSERT_LT(kept.size(), expected.size());
    std::fill(expected.begin() + static_cast<long>(kept.size()), expected.end(), '\0');
    EXPECT_TRUE(capturedSamples(run, c.capturesBefore + 1) == expected);
  }
}

std::vector<FileFault> allFileFaults() {
  struct Reader {
    std::string file;
    std::string script;
    std::string cursor;
    int capturesBefore;
  };
  // The title picture and the song come before any text but the intro's (which leaves the
  // cursor on row 3 in colour 16); the shot's sounds come after the play screen's last line.
  const std::vector<Reader> readers = {
      {"dat1.pcx", playToThePrompt, "3,1,16", 0}, {"chooser.pcx", playToThePrompt, "3,1,16", 1},
      {"Song.wav", playToThePrompt, "3,1,16", 0}, {"schuss.wav", oneShot, "26,1,4", 1},
      {"dat2.wav", personHit, "26,1,4", 2},       {"dat3.wav", sheepHit, "26,1,4", 2}};
  std::vector<FileFault> cases;
  for (const Reader& reader : readers) {
    const bool picture = reader.file.ends_with(".pcx");
    for (Fault fault : {Fault::missing, Fault::empty, Fault::cutInHeader, Fault::cutInData,
                        Fault::garbage, Fault::folder}) {
      FileFault c{reader.file, fault, reader.script, "", 0, reader.cursor, reader.capturesBefore};
      if (fault == Fault::folder) {
        c.message = "Path/File access error";
        c.exitStatus = 1;
      } else if (picture) {
        // The loader reads the palette from the end: under 765 bytes it asks for a negative
        // offset. Any longer file is shown as whatever its bytes decode to.
        if (fault != Fault::cutInData && fault != Fault::garbage) {
          c.message = "Bad record number";
          c.exitStatus = 1;
        }
      } else if (fault != Fault::cutInData) {
        c.message = "Bad Wave File Format";
      }
      cases.push_back(c);
    }
  }
  return cases;
}

std::string caseName(const ::testing::TestParamInfo<FileFault>& info) {
  std::string name;
  for (char c : info.param.file) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name + faultName(info.param.fault);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DataFileFault, ::testing::ValuesIn(allFileFaults()), caseName);

// The scripts above reach the hits they promise when the files are whole.
TEST(DataFileFaultScripts, HitAPersonAndASheep) {
  const HeadlessRun person = runHeadless(runDirectory("person-hit"), personHit);
  EXPECT_EQ(person.exitStatus, 0);
  EXPECT_EQ(capturedSamples(person, 3), soundFileSamples("dat2.wav"));
  const HeadlessRun sheep = runHeadless(runDirectory("sheep-hit"), sheepHit);
  EXPECT_EQ(sheep.exitStatus, 0);
  EXPECT_EQ(capturedSamples(sheep, 3), soundFileSamples("dat3.wav"));
  removeUnlessFailed(person.directory);
  removeUnlessFailed(sheep.directory);
}

}  // namespace
