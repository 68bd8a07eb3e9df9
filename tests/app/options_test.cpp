// The command line: every option, and one clear line for each mistake.
#include "app/lib/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

TEST(Options, ReadsEveryOption) {
  const ParsedOptions parsed = parseOptions(
      {"--headless", "--script", "s.txt", "--shots", "shots", "--transcript", "t.txt", "--audio",
       "audio", "--ports", "p.txt", "--clock", "23:59:58.50", "--data", "data", "--card", "240,5"});
  ASSERT_EQ(parsed.error, "");
  const Options& options = parsed.options;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.scriptPath, "s.txt");
  EXPECT_EQ(options.shotsDir, "shots");
  EXPECT_EQ(options.transcriptPath, "t.txt");
  EXPECT_EQ(options.audioDir, "audio");
  EXPECT_EQ(options.portTracePath, "p.txt");
  EXPECT_DOUBLE_EQ(*options.clockSeconds, 86398.5);
  EXPECT_EQ(options.dataDir, "data");
  EXPECT_TRUE(options.cardPresent);
  EXPECT_EQ(options.cardPort, 0x240);
  EXPECT_EQ(options.cardDma, 5);
  EXPECT_FALSE(parseOptions({"--no-card"}).options.cardPresent);
  EXPECT_TRUE(parseOptions({"--help"}).options.help);
  EXPECT_TRUE(parseOptions({"--version"}).options.version);
  EXPECT_EQ(versionText(), "kopflos " KOPFLOS_VERSION "\n");
}

TEST(Options, TakesTheClockAndTheCardInTheirWrittenForms) {
  const struct {
    std::string clock;
    double seconds;
  } clocks[] = {
      {"00:00:00", 0}, {"12:00:00", 43200}, {"23:59:59.99", 86399.99}, {"07:05:03.04", 25503.04}};
  for (const auto& c : clocks) {
    const ParsedOptions parsed = parseOptions({"--clock", c.clock});
    ASSERT_EQ(parsed.error, "") << c.clock;
    EXPECT_DOUBLE_EQ(*parsed.options.clockSeconds, c.seconds) << c.clock;
  }
  const struct {
    std::string card;
    int port;
    int dma;
  } cards[] = {{"220,1", 0x220, 1},
               {"100,0", 0x100, 0},
               {"fF0,7", 0xFF0, 7},
               {"0240,5", 0x240, 5},
               {"3e0,3", 0x3E0, 3}};
  for (const auto& c : cards) {
    const ParsedOptions parsed = parseOptions({"--card", c.card});
    ASSERT_EQ(parsed.error, "") << c.card;
    EXPECT_EQ(parsed.options.cardPort, c.port) << c.card;
    EXPECT_EQ(parsed.options.cardDma, c.dma) << c.card;
  }
}

TEST(Options, WindowChoicesAreNoneUnlessGiven) {
  const Options none = parseOptions({}).options;
  EXPECT_EQ(none.scaling, std::nullopt);
  EXPECT_EQ(none.fullscreen, std::nullopt);
  EXPECT_EQ(none.volumePercent, std::nullopt);
  EXPECT_FALSE(none.muted);
  EXPECT_EQ(parseOptions({"--scale", "integer"}).options.scaling, host::Scaling::integer);
  EXPECT_EQ(parseOptions({"--scale", "smooth"}).options.scaling, host::Scaling::smooth);
  EXPECT_EQ(parseOptions({"--scale", "sharp"}).options.scaling, host::Scaling::sharp);
  EXPECT_EQ(parseOptions({"--fullscreen"}).options.fullscreen, true);
  EXPECT_EQ(parseOptions({"--window"}).options.fullscreen, false);
  // The last of the two counts, as with --card and --no-card.
  EXPECT_EQ(parseOptions({"--fullscreen", "--window"}).options.fullscreen, false);
  EXPECT_EQ(parseOptions({"--window", "--fullscreen"}).options.fullscreen, true);
  EXPECT_EQ(parseOptions({"--volume", "0"}).options.volumePercent, 0);
  EXPECT_EQ(parseOptions({"--volume", "100"}).options.volumePercent, 100);
  EXPECT_EQ(parseOptions({"--volume", "07"}).options.volumePercent, 7);
  EXPECT_TRUE(parseOptions({"--mute"}).options.muted);
  // The scaling is the one window choice a headless run takes and ignores.
  EXPECT_EQ(parseOptions({"--headless", "--scale", "smooth"}).error, "");
}

TEST(Options, MistakesGiveOneLine) {
  const std::string cardError =
      "--card wants PORT,DMA (a hexadecimal port 100-FF0 off the VGA's 3C0-3DF, a channel 0-7), "
      "not ";
  const std::string volumeError = "--volume wants a whole number from 0 to 100, not ";
  const std::string windowOnly = "--fullscreen, --window, --volume and --mute are for the window";
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus' (see kopflos --help)"},
      {{"--headless", "--script"}, "option --script needs a value"},
      {{"--clock", "25:00:00"}, "--clock wants HH:MM:SS.ss, not '25:00:00'"},
      {{"--clock", "12:00:00x"}, "--clock wants HH:MM:SS.ss, not '12:00:00x'"},
      {{"--clock", "12:00:nan"}, "--clock wants HH:MM:SS.ss, not '12:00:nan'"},
      {{"--clock", "12:00:-nan"}, "--clock wants HH:MM:SS.ss, not '12:00:-nan'"},
      {{"--clock", "12:00:inf"}, "--clock wants HH:MM:SS.ss, not '12:00:inf'"},
      {{"--clock", "12:00:infinity"}, "--clock wants HH:MM:SS.ss, not '12:00:infinity'"},
      // Only the written forms: two digits each, hundredths as two digits after a point.
      {{"--clock", "1:2"}, "--clock wants HH:MM:SS.ss, not '1:2'"},
      {{"--clock", "12:00"}, "--clock wants HH:MM:SS.ss, not '12:00'"},
      {{"--clock", " 12:00:00"}, "--clock wants HH:MM:SS.ss, not ' 12:00:00'"},
      {{"--clock", "12:00:00 "}, "--clock wants HH:MM:SS.ss, not '12:00:00 '"},
      {{"--clock", "+1:00:00"}, "--clock wants HH:MM:SS.ss, not '+1:00:00'"},
      {{"--clock", "12:00:0.5"}, "--clock wants HH:MM:SS.ss, not '12:00:0.5'"},
      {{"--clock", "12:00:00.5"}, "--clock wants HH:MM:SS.ss, not '12:00:00.5'"},
      {{"--clock", "12:00:00.500"}, "--clock wants HH:MM:SS.ss, not '12:00:00.500'"},
      {{"--clock", "12:00:00,50"}, "--clock wants HH:MM:SS.ss, not '12:00:00,50'"},
      {{"--clock", "12:00:1e1"}, "--clock wants HH:MM:SS.ss, not '12:00:1e1'"},
      {{"--clock", "12:00:60"}, "--clock wants HH:MM:SS.ss, not '12:00:60'"},
      {{"--clock", "12:60:00"}, "--clock wants HH:MM:SS.ss, not '12:60:00'"},
      {{"--clock", std::string("12:00:00\0ju", 11)},
       "--clock wants HH:MM:SS.ss, not '" + std::string("12:00:00\0ju", 11) + "'"},
      {{"--headless", "--script", ""}, "option --script has an empty value"},
      {{"--headless", "--shots", ""}, "option --shots has an empty value"},
      {{"--headless", "--transcript", ""}, "option --transcript has an empty value"},
      {{"--headless", "--audio", ""}, "option --audio has an empty value"},
      {{"--headless", "--ports", ""}, "option --ports has an empty value"},
      {{"--data", ""}, "option --data has an empty value"},
      {{"--clock", ""}, "option --clock has an empty value"},
      {{"--card", ""}, "option --card has an empty value"},
      {{"--card", "220"}, cardError + "'220'"},
      {{"--card", "220,8"}, cardError + "'220,8'"},
      {{"--card", "3c0,1"}, cardError + "'3c0,1'"},
      {{"--card", "3b8,1"}, cardError + "'3b8,1'"},
      // Hexadecimal digits alone for the port, one digit for the channel.
      {{"--card", "0x220,1"}, cardError + "'0x220,1'"},
      {{"--card", " 220,1"}, cardError + "' 220,1'"},
      {{"--card", "220 ,1"}, cardError + "'220 ,1'"},
      {{"--card", "+220,1"}, cardError + "'+220,1'"},
      {{"--card", "220,+1"}, cardError + "'220,+1'"},
      {{"--card", "220, 1"}, cardError + "'220, 1'"},
      {{"--card", "220,1 "}, cardError + "'220,1 '"},
      {{"--card", "220,01"}, cardError + "'220,01'"},
      {{"--card", ",1"}, cardError + "',1'"},
      {{"--card", "220,"}, cardError + "'220,'"},
      {{"--card", "10000000000000220,1"}, cardError + "'10000000000000220,1'"},
      {{"--scale", "blurry"}, "--scale wants sharp, integer or smooth, not 'blurry'"},
      {{"--scale", "Sharp"}, "--scale wants sharp, integer or smooth, not 'Sharp'"},
      {{"--scale"}, "option --scale needs a value"},
      {{"--script", "s.txt"}, "--script, --shots, --audio and --ports need --headless"},
      {{"--volume", "101"}, volumeError + "'101'"},
      {{"--volume", "-1"}, volumeError + "'-1'"},
      {{"--volume", "+5"}, volumeError + "'+5'"},
      {{"--volume", "50%"}, volumeError + "'50%'"},
      {{"--volume", "2.5"}, volumeError + "'2.5'"},
      {{"--volume", " 5"}, volumeError + "' 5'"},
      {{"--volume", "99999999999"}, volumeError + "'99999999999'"},
      {{"--volume", ""}, "option --volume has an empty value"},
      {{"--volume"}, "option --volume needs a value"},
      {{"--headless", "--fullscreen"}, windowOnly},
      {{"--headless", "--window"}, windowOnly},
      {{"--headless", "--volume", "50"}, windowOnly},
      {{"--mute", "--headless"}, windowOnly},
      {{"--record", ""}, "option --record has an empty value"},
      {{"--headless", "--record", "r.txt"},
       "--record and --replay are for the window (a recording replays headless with --script)"},
      {{"--headless", "--replay", "r.txt"},
       "--record and --replay are for the window (a recording replays headless with --script)"},
      {{"--record", "a", "--replay", "b"}, "--record and --replay cannot go together"},
  };
  for (const auto& c : cases) EXPECT_EQ(parseOptions(c.arguments).error, c.error);
}

TEST(Options, HelpNamesEveryOption) {
  const std::string help = helpText();
  for (const char* option :
       {"--headless", "--script", "--shots", "--transcript", "--audio", "--ports", "--clock",
        "--data", "--card", "--no-card", "--scale", "--fullscreen", "--window", "--volume",
        "--mute", "--version", "--help"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

// The help's last lines lead a newcomer further: to the manual page, and to a page of docs/ that
// exists in the sources.
TEST(Options, HelpEndsByNamingTheManualPageAndAnExistingDocument) {
  const std::string help = helpText();
  const std::string lastParagraph = help.substr(help.rfind("\n\n") + 2);
  EXPECT_NE(lastParagraph.find("man kopflos"), std::string::npos) << lastParagraph;
  std::smatch document;
  ASSERT_TRUE(std::regex_search(lastParagraph, document, std::regex(R"(docs/[a-z-]+\.md)")))
      << lastParagraph;
  EXPECT_TRUE(std::filesystem::exists(std::string(KOPFLOS_SOURCE_DIR) + "/" + document.str()))
      << document.str();
}

}  // namespace
