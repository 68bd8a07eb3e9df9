// The environment with the machine's BLASTER rule, ports, DOS buffers and files by number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "machine/machine.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/program_end.h"
#include "platform/services.h"
#include "support/scripted_host.h"

namespace {

namespace fs = std::filesystem;

// Gives the message of the ProgramEnd that `action` throws, or "no error" if it returns. An end
// without a message gives an empty string, so the two stay apart. Other exceptions pass through
// and fail the test.
std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProgramEnd& end) {
    return end.message;
  }
  return "no error";
}

TEST(Environment, TheMachineAnnouncesItsCardOnlyWhenBlasterIsNotSetAtAll) {
  const struct {
    std::vector<std::string> hostEnvironment;
    machine::CardSettings card;
    // The announced text takes its port and DMA channel from the card's settings: 240h and 5
    // become A240 and D5. A BLASTER that is set, even to nothing, is left as it is, and a machine
    // without a card announces none.
    std::string blaster;
  } cases[] = {
      {{"PATH=/bin"}, {}, "A220 I7 D1 T3"},
      {{}, {true, 0x240, 5}, "A240 I7 D5 T3"},
      {{"BLASTER="}, {}, ""},
      {{"BLASTER=A260 D3"}, {}, "A260 D3"},
      {{}, {false, 0x220, 1}, ""},
  };
  for (const auto& c : cases) {
    testing_support::ScriptedHost host;
    machine::MachineConfig config;
    // The configuration has to be complete before the machine is built from it.
    config.environment = c.hostEnvironment;
    config.card = c.card;
    machine::Machine machine(host, host, config);
    attachMachine(machine);
    EXPECT_EQ(getEnvVar("BLASTER"), c.blaster);
    EXPECT_EQ(getEnvVar("blaster"), "");  // names match exactly
    // Each round's machine is local to the loop, so it is detached before it goes out of scope.
    detachMachine();
  }
}

TEST(Environment, SetReplacesAVariableOrAddsIt) {
  testing_support::ScriptedHost host;
  machine::MachineConfig config;
  config.environment = {"PATH=/bin", "BLASTER=A220 D1"};
  machine::Machine machine(host, host, config);
  attachMachine(machine);
  // Emptying the variable must not bring back the card's own announcement, which this
  // configuration would give if BLASTER were not set at all.
  machine.setEnvironment("BLASTER", "");
  machine.setEnvironment("COMSPEC", "C:\\COMMAND.COM");
  EXPECT_EQ(getEnvVar("BLASTER"), "");
  EXPECT_EQ(getEnvVar("COMSPEC"), "C:\\COMMAND.COM");
  EXPECT_EQ(getEnvVar("PATH"), "/bin");
  detachMachine();
}

// Gives each test a machine whose current directory is a fresh folder on the real disk, holding
// only the folder `sub`. Tests that count the directory's entries rely on that one extra entry.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so that different tests running side by side do not
    // share a folder.
    directory =
        fs::temp_directory_path() /
        ("kopflos-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that broke off may have left its folder behind, and old files would upset the tests
    // that count entries or expect a missing file.
    fs::remove_all(directory);
    fs::create_directories(directory / "sub");
    config.currentDirectory = directory;
    machine = std::make_unique<machine::Machine>(host, host, config);
    attachMachine(*machine);
  }
  void TearDown() override {
    // Detached while the machine still exists; the fixture destroys it only later, and before the
    // host declared above it.
    detachMachine();
    fs::remove_all(directory);
  }
  void write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps Windows from changing line ends. The temporary stream closes at the end of
    // the statement, so the file is complete when the test opens it.
    std::ofstream(directory / name, std::ios::binary) << bytes;
  }

  fs::path directory;
  testing_support::ScriptedHost host;
  machine::MachineConfig config;
  std::unique_ptr<machine::Machine> machine;
};

TEST_F(Files, NamesMatchWithoutRegardToCaseAndBytesPastTheEndReadAsZero) {
  write("Song.WAV", "RIFF");
  openFile("song.wav", 1);
  EXPECT_EQ(fileLength(1), 4);
  // The length is given because the text holds zero bytes. The position moves by the six bytes
  // asked for, not the four that exist.
  EXPECT_EQ(readBytes(1, 6), std::string("RIFF\0\0", 6));
  EXPECT_EQ(filePosition(1), 6);
  // Offsets count from 0, and a read at an offset also moves the position: 1 + 2 = 3.
  EXPECT_EQ(readBytesAt(1, 1, 2), "IF");
  EXPECT_EQ(filePosition(1), 3);
  seekFile(1, 100);
  EXPECT_EQ(readBytes(1, 2), std::string(2, '\0'));
  closeFile(1);
  // No second file was made: Song.WAV and the folder sub are all there is. Counted rather than
  // asked for song.wav, which a case-insensitive file system (Windows') finds in Song.WAV.
  EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 2);
}

TEST_F(Files, AMissingFileIsCreatedEmptyAndStays) {
  EXPECT_EQ(freeFileNumber(), 1);
  openFile("dat1.pcx", 1);
  EXPECT_EQ(freeFileNumber(), 2);
  EXPECT_EQ(fileLength(1), 0);
  closeFile(1);
  EXPECT_TRUE(fs::exists(directory / "dat1.pcx"));
  openFile("sub/inner.bin", 3);
  // Number 3 is in use, but the lowest free number is still 1.
  EXPECT_EQ(freeFileNumber(), 1);
  closeAllFiles();
  EXPECT_TRUE(fs::exists(directory / "sub" / "inner.bin"));
}

TEST_F(Files, OnAReadOnlyDriveAMissingFileReadsEmptyAndNothingIsWritten) {
  write("song.wav", "RIFF");
  const auto writtenAt = fs::last_write_time(directory / "song.wav");
  // SetUp's machine has a writable drive, so a second one is built from the changed configuration
  // and attached in its place.
  detachMachine();
  config.driveReadOnly = true;
  machine = std::make_unique<machine::Machine>(host, host, config);
  attachMachine(*machine);
  openFile("dat1.pcx", 1);
  EXPECT_EQ(fileLength(1), 0);
  EXPECT_EQ(readBytes(1, 2), std::string(2, '\0'));
  openFile("SONG.WAV", 2);
  EXPECT_EQ(readBytes(2, 4), "RIFF");
  closeAllFiles();
  EXPECT_FALSE(fs::exists(directory / "dat1.pcx"));
  // Opening and reading an existing file must leave its time stamp alone too.
  EXPECT_EQ(fs::last_write_time(directory / "song.wav"), writtenAt);
  EXPECT_EQ(std::distance(fs::directory_iterator(directory), fs::directory_iterator()), 2);
}

#ifdef _WIN32
// Windows makes a symbolic link only with a privilege, and its C++ library makes none at all.
constexpr bool linksCanBeMade = false;
#else
constexpr bool linksCanBeMade = true;
#endif

TEST_F(Files, ErrorsEndTheProgramWithTheirMessages) {
  write("a.bin", "abc");
  fs::create_directory(directory / "folder.pcx");
  const std::string_view throughLink = "a device behind a link";
  // A device that yields zeros without end: opening it through the link must be refused just like
  // opening a folder.
  if (linksCanBeMade) fs::create_symlink("/dev/zero", directory / "zero.wav");
  const struct {
    const char* what;
    std::function<void()> action;
    const char* message;
  } cases[] = {
      {"read of a closed number", [] { readBytes(2, 1); }, "Bad file name or number"},
      {"length of number 0", [] { fileLength(0); }, "Bad file name or number"},
      {"close of a closed number", [] { closeFile(9); }, "Bad file name or number"},
      {"open as number 256", [] { openFile("a.bin", 256); }, "Bad file name or number"},
      {"negative offset",
       [] {
         // This open succeeds; the message comes from the read after it.
         openFile("a.bin", 1);
         readBytesAt(1, -765, 3);
       },
       "Bad record number"},
      {"negative seek",
       [] {
         openFile("a.bin", 1);
         seekFile(1, -1);
       },
       "Bad record number"},
      {"missing directory", [] { openFile("nowhere/x.wav", 1); }, "Path not found"},
      {"a folder", [] { openFile("FOLDER.PCX", 1); }, "Path/File access error"},
      {throughLink.data(), [] { openFile("zero.wav", 1); }, "Path/File access error"},
      {"number in use",
       [] {
         openFile("a.bin", 1);
         openFile("a.bin", 1);
       },
       "File already open"},
  };
  for (const auto& c : cases) {
    // Comparing with a string_view compares the text, not the pointers.
    if (!linksCanBeMade && c.what == throughLink) continue;
    EXPECT_EQ(errorOf(c.action), c.message) << c.what;
    // Several cases leave number 1 open, and the next open of it would then end with "File already
    // open".
    closeAllFiles();
  }
  // A missing file is created, but a missing directory on its path is not.
  EXPECT_FALSE(fs::exists(directory / "nowhere"));
  EXPECT_TRUE(fs::is_directory(directory / "folder.pcx"));
}

TEST_F(Files, AnEmptyFilesNegativePaletteOffsetIsABadRecord) {
  openFile("chooser.pcx", 1);
  const int32_t length = fileLength(1);
  // The missing file was created empty, so the offset is 0 - 768 + 3 = -765.
  EXPECT_EQ(errorOf([&] { readBytesAt(1, length - 768 + 3, 3); }), "Bad record number");
}

TEST(Ports, ReachTheBusAndRefuseValuesOutOfRange) {
  testing_support::ScriptedHost host;
  machine::Machine machine(host, host, machine::MachineConfig{});
  attachMachine(machine);
  machine.vga().setMode(machine::VideoMode::vga320x200);
  // 3C7h picks the colour to read, and the first read at 3C9h gives its red part: 3Fh, the highest
  // value of six bits.
  outPort(0x3C7, 31);
  EXPECT_EQ(inPort(0x3C9), 0x3F);
  // A port that no device answers reads as FFh.
  EXPECT_EQ(inPort(0x2FF), 0xFF);
  // Values wider than a byte, negative ports and offsets past FFFFh are refused rather than cut to
  // size.
  EXPECT_EQ(errorOf([] { outPort(0x3C8, 256); }), "Illegal function call");
  EXPECT_EQ(errorOf([] { inPort(-1); }), "Illegal function call");
  EXPECT_EQ(errorOf([] { pokeByte(0x40, 0x10000, 0); }), "Illegal function call");
  detachMachine();
}

TEST(DosBuffers, LieInConventionalMemoryAndHoldWhatIsFilledIn) {
  testing_support::ScriptedHost host;
  machine::Machine machine(host, host, machine::MachineConfig{});
  attachMachine(machine);
  {
    DosBuffer buffer(7053);
    buffer.fill("\x80\x81");
    // Segment times 16 plus offset is the physical address, so both ways of reading must reach the
    // same bytes.
    const uint32_t address = uint32_t{buffer.segment()} * 16 + buffer.offset();
    EXPECT_EQ(machine.memory().readPhysical(address + 1), 0x81);
    EXPECT_EQ(peekByte(buffer.segment(), buffer.offset()), 0x80);
    // The first and the last of the 7053 bytes lie in the same 64 KB page, as a DMA transfer
    // cannot cross from one to the next.
    EXPECT_EQ(address / 0x10000, (address + 7052) / 0x10000);
  }
  EXPECT_EQ(errorOf([] { DosBuffer empty(0); }), "Illegal function call");
  detachMachine();
}

TEST(EndProgram, EndsWithStatusZeroAndNoMessage) {
  testing_support::ScriptedHost host;
  machine::Machine machine(host, host, machine::MachineConfig{});
  attachMachine(machine);
  // Caught here rather than through errorOf, which would drop the exit status. FAIL is reached
  // only if endProgram returns.
  try {
    endProgram();
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_TRUE(end.message.empty());
  }
  detachMachine();
}

}  // namespace
