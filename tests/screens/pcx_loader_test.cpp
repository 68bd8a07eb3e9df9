// The PCX loader: its palette conversion, the pen that paints every pixel down to the bottom
// row, run headers at the edges of the stream, and the files too short to hold a palette.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "screens/pcx.h"
#include "screens_fixture.h"

namespace {

using screens_testing::pcxFile;

// No expected colour in these tests is 200, and the pattern stays at 191 or less, so a pixel of
// this colour is one the loader left alone.
constexpr uint8_t background = 200;

// Neighbours differ by 7 across and by 3 down (modulo 192), so a picture shifted by a column or a
// row would not match. The last pixel, (319, 199), is 2830 % 192 = 142.
uint8_t pattern(int x, int y) {
  return static_cast<uint8_t>((x * 7 + y * 3) % 192);
}

// The whole 320x200 pattern as single-pixel bytes (all below 192, so none is a run header).
std::vector<uint8_t> fullPatternStream() {
  std::vector<uint8_t> stream;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) stream.push_back(pattern(x, y));
  }
  return stream;
}

// A byte below 0xC0 stands for one pixel, so `count` is also the number of pixels; from 0xC0 up
// the bytes would be read as run headers.
std::vector<uint8_t> repeated(int count, uint8_t byte) {
  return std::vector<uint8_t>(static_cast<size_t>(count), byte);
}

std::vector<uint8_t> joined(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// `expected` answers for the whole screen, so it must give `background` wherever the stream paints
// nothing.
struct StreamCase {
  const char* name;
  std::vector<uint8_t> stream;
  std::function<uint8_t(int x, int y)> expected;
};

class PcxLoader : public screens_testing::ScreensTest {};

// Each pixel colours its column from its own row down to row 199, and later rows paint over that.
// A full picture therefore comes out exact, while a short one leaves its last colours stretched to
// the bottom.
TEST_F(PcxLoader, DrawsEachStreamAsItsPixelsPaintedDownToTheBottomRow) {
  const StreamCase cases[] = {
      {"64,000 pixels are the picture itself", fullPatternStream(), pattern},
      // The pen stands at (0, 200) after a full picture: one pixel more lands below the screen
      // and only recolours row 199 of column 0.
      {"a pixel past the picture recolours row 199 only", joined(fullPatternStream(), {0xC1, 150}),
       [](int x, int y) -> uint8_t { return x == 0 && y == 199 ? 150 : pattern(x, y); }},
      {"rows past the bottom only recolour row 199",
       joined(joined(fullPatternStream(), repeated(320, 150)), repeated(10, 151)),
       [](int x, int y) -> uint8_t {
         if (y < 199) return pattern(x, y);
         // Row 200 paints 150 across the whole of row 199, then the ten pixels of row 201 put 151
         // over columns 0-9.
         return x < 10 ? 151 : 150;
       }},
      {"a stream ending early leaves the last row stretched down",
       joined(repeated(320, 1), repeated(5, 150)),
       [](int x, int y) -> uint8_t { return y > 0 && x < 5 ? 150 : 1; }},
      {"columns never reached keep what the screen showed",
       {3, 4, 191},
       [](int x, int) -> uint8_t {
         return x < 3 ? static_cast<uint8_t>(std::array{3, 4, 191}[x]) : background;
       }},
      {"a run carries on from one row into the next", joined(repeated(318, 1), {0xC4, 9}),
       [](int x, int y) -> uint8_t {
         if (x >= 318) return 9;
         // 0xC4 is a run of four: two pixels fill columns 318 and 319 of row 0, the other two
         // start row 1 at columns 0 and 1, so row 0 keeps its 1 there.
         if (x < 2) return y == 0 ? 1 : 9;
         return 1;
       }},
      {"a run header of 192 draws nothing and skips its colour byte",
       {0xC0, 77, 5},
       [](int x, int) { return x == 0 ? uint8_t{5} : background; }},
      {"a run header as the last byte takes the palette marker as its colour",
       {5, 0xC3},
       [](int x, int) -> uint8_t {
         if (x == 0) return 5;
         // The header 0xC3 asks for three pixels, and the byte after the stream is the marker 12,
         // so columns 1-3 turn 12.
         return x <= 3 ? 12 : background;
       }},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    setScreenMode(13);
    // Filled anew for every case, or columns a short stream never reaches would show the previous
    // case's picture.
    machine->vga().fill(background);
    writeFile("picture.pcx", pcxFile(c.stream));
    loadPcx("picture.pcx");
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (machine->vga().pixel(x, y) == c.expected(x, y)) continue;
        // Only the first three wrong pixels are reported one by one, as a bad load could produce
        // 64,000; the count below still covers them all.
        if (++wrong <= 3) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{machine->vga().pixel(x, y)}
                        << ", expected " << int{c.expected(x, y)};
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(PcxLoader, DividesEveryComponentByFourPointOneRoundingDownAndLeavesEntryZero) {
  // Component in the file and the 6-bit value it becomes.
  const std::array<std::array<int, 2>, 12> table = {{{0, 0},
                                                     {1, 0},
                                                     {4, 0},
                                                     {5, 1},
                                                     {8, 1},
                                                     {9, 2},
                                                     {40, 9},
                                                     {41, 10},
                                                     {128, 31},
                                                     {205, 50},
                                                     {254, 61},
                                                     {255, 62}}};
  std::string palette(768, '\0');
  palette[0] = palette[1] = palette[2] = '\xFF';  // entry 0 of the file: never read
  // Shifting the table by one and two places sends every value through red, green and blue, and
  // the remainder wraps the last entries round. Entry 4 holds 5, 8, 9 and must become 1, 1, 2, so
  // swapped components show.
  for (size_t i = 0; i < table.size(); ++i) {
    const size_t entry = 1 + i;  // red of entry 1 + i, its green and blue the next values along
    palette[3 * entry] = static_cast<char>(table[i][0]);
    palette[3 * entry + 1] = static_cast<char>(table[(i + 1) % table.size()][0]);
    palette[3 * entry + 2] = static_cast<char>(table[(i + 2) % table.size()][0]);
  }
  // The last entry gets a value of its own, to prove that the conversion reaches 255.
  palette[3 * 255] = static_cast<char>(255);
  setScreenMode(13);
  // Entry 0 gets known values before the trace starts, so these four writes are not counted and
  // any write by the loader to that entry would show.
  outPort(0x3C8, 0);
  for (const int component : {1, 2, 3}) outPort(0x3C9, component);

  std::vector<std::array<int, 3>> accesses;  // write?, port, value
  machine->bus().setTrace([&](bool isWrite, uint16_t port, uint8_t value) {
    accesses.push_back({isWrite ? 1 : 0, port, value});
  });
  // With no pixels in the stream, the file tests the palette alone.
  writeFile("colours.pcx", pcxFile({}, palette));
  loadPcx("colours.pcx");
  machine->bus().setTrace({});

  for (size_t i = 0; i < table.size(); ++i) {
    const auto dac = machine->vga().dacEntry(static_cast<int>(1 + i));
    EXPECT_EQ(dac[0], table[i][1]) << "component " << table[i][0];
    EXPECT_EQ(dac[1], table[(i + 1) % table.size()][1]);
    EXPECT_EQ(dac[2], table[(i + 2) % table.size()][1]);
  }
  EXPECT_EQ(machine->vga().dacEntry(255)[0], 62);
  EXPECT_EQ(machine->vga().dacEntry(0), (std::array<uint8_t, 3>{1, 2, 3}));

  // Entries 1 to 255 in turn, each index written before its three components.
  ASSERT_EQ(accesses.size(), 255u * 4);
  for (int entry = 1; entry <= 255; ++entry) {
    const size_t at = static_cast<size_t>(entry - 1) * 4;
    EXPECT_EQ(accesses[at], (std::array<int, 3>{1, 0x3C8, entry}));
    for (size_t k = 1; k <= 3; ++k) {
      EXPECT_EQ(accesses[at + k][0], 1);
      EXPECT_EQ(accesses[at + k][1], 0x3C9);
    }
  }
}

TEST_F(PcxLoader, AFileTooShortForItsPaletteEndsTheProgramWithBadRecordNumber) {
  setScreenMode(13);
  machine->vga().fill(background);
  // 764 is one byte short of the smallest file that loads: 765 bytes, three for each of entries 1
  // to 255.
  for (const int lengthBytes : {1, 100, 764}) {
    SCOPED_TRACE(lengthBytes);
    writeFile("short.pcx", std::string(static_cast<size_t>(lengthBytes), '\x05'));
    try {
      loadPcx("short.pcx");
      ADD_FAILURE() << "the short file was loaded";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.message, "Bad record number");
      EXPECT_EQ(end.exitStatus, 1);
    }
    closeFile(1);  // the program would end here; the next case needs the number again
  }
  // Nothing was drawn; only the message stands at the text cursor.
  EXPECT_EQ(machine->vga().pixel(319, 199), background);
}

TEST_F(PcxLoader, AMissingFileIsCreatedEmptyAndThenTooShort) {
  setScreenMode(13);
  EXPECT_THROW(
      {
        try {
          loadPcx("missing.pcx");
        } catch (const ProgramEnd& end) {
          // The message is checked here and the exception thrown on, so that EXPECT_THROW still
          // sees its type.
          EXPECT_EQ(end.message, "Bad record number");
          throw;
        }
      },
      ProgramEnd);
  ASSERT_TRUE(std::filesystem::exists(directory / "missing.pcx"));
  EXPECT_EQ(std::filesystem::file_size(directory / "missing.pcx"), 0u);
}

TEST_F(PcxLoader, AFileJustLongEnoughForItsPaletteDrawsNothingAndClosesItsFile) {
  setScreenMode(13);
  machine->vga().fill(background);
  // 0x41 is 65, and 65 / 4.1 rounded down gives the 15 expected below.
  writeFile("bare.pcx", std::string(765, '\x41'));
  loadPcx("bare.pcx");
  // The bottom row is enough to look at, since a pixel drawn in any row would have coloured its
  // column down to here.
  for (int x = 0; x < 320; x += 7) EXPECT_EQ(machine->vga().pixel(x, 199), background);
  EXPECT_EQ(machine->vga().dacEntry(1), (std::array<uint8_t, 3>{15, 15, 15}));
  // Number 1 is free again only if the loader closed the picture.
  EXPECT_EQ(freeFileNumber(), 1);
}

}  // namespace
