// Tests of the headless key script: which words it takes, which it refuses, and how it reads.
#include "session/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/pc_keys.h"
#include "session/window_replay.h"

namespace session {
namespace {

using host::Stop;
using Kind = ScriptWord::Kind;

// One row of the good-word table. A row gives a value for each field of the parsed word, so 0 or
// "" in a field its kind does not use checks that the parser leaves that field blank.
struct GoodWord {
  const char* text;
  Kind kind;
  uint16_t biosWord;
  double seconds;
  const char* shotName;
};

// A key's biosWord holds the scan code in the high byte and the character in the low one: j is
// 0x246A and J is 0x244A, the same key 0x24 with 0x6A or 0x4A. A clock word comes out as seconds
// since midnight, so 21:30:00 gives 21 * 3600 + 30 * 60 = 77400. The largest times here sit just
// inside the limits that the next test oversteps: 4294967295.5 is still below 2^32, and a hold of
// exactly 3600 s is allowed.
TEST(ScriptWords, GoodWordsParse) {
  const GoodWord cases[] = {
      {"1", Kind::key, 0x0231, 0, ""},
      {"j", Kind::key, 0x246A, 0, ""},
      {"J", Kind::key, 0x244A, 0, ""},
      {"x", Kind::key, 0x2D78, 0, ""},
      {"<up>", Kind::key, host::keyUp, 0, ""},
      {"<down>", Kind::key, host::keyDown, 0, ""},
      {"<left>", Kind::key, host::keyLeft, 0, ""},
      {"<right>", Kind::key, host::keyRight, 0, ""},
      {"<esc>", Kind::key, host::keyEsc, 0, ""},
      {"<space>", Kind::key, host::keySpace, 0, ""},
      {"<enter>", Kind::key, host::keyEnter, 0, ""},
      {"<", Kind::key, 0x333C, 0, ""},
      {"wait:0", Kind::wait, 0, 0, ""},
      {"wait:2.5", Kind::wait, 0, 2.5, ""},
      {"wait:.25", Kind::wait, 0, 0.25, ""},
      {"wait:3.", Kind::wait, 0, 3, ""},
      {"hold:<right>:2", Kind::hold, host::keyRight, 2, ""},
      {"hold:1:0.7", Kind::hold, 0x0231, 0.7, ""},
      {"hold:::1", Kind::hold, 0x273A, 1, ""},  // the key ':' itself
      {"shot:play", Kind::shot, 0, 0, "play"},
      {"shot:menu-2_b.v1", Kind::shot, 0, 0, "menu-2_b.v1"},
      {"shot:a..b", Kind::shot, 0, 0, "a..b"},
      // A recording's end as "%.17g" writes it, and its clock as the header writes it.
      {"end:46.77797350130649", Kind::end, 0, 46.77797350130649, ""},
      {"end:5.0000000000000002e-05", Kind::end, 0, 5e-05, ""},
      {"end:0", Kind::end, 0, 0, ""},
      {"end:4294967295", Kind::end, 0, 4294967295, ""},
      {"wait:4294967295.5", Kind::wait, 0, 4294967295.5, ""},
      {"hold:a:3600", Kind::hold, 0x1E61, 3600, ""},
      {"clock:21:30:00.00", Kind::clock, 0, 77400, ""},
      {"clock:00:00:01", Kind::clock, 0, 1, ""},
  };
  for (const GoodWord& good : cases) {
    SCOPED_TRACE(good.text);
    // The parser does not count lines itself; the caller's number is copied into the word, and 7
    // is there to be found again below.
    const ScriptWord word = parseScriptWord(good.text, 7);
    EXPECT_EQ(word.kind, good.kind);
    EXPECT_EQ(word.biosWord, good.biosWord);
    EXPECT_DOUBLE_EQ(word.seconds, good.seconds);
    EXPECT_EQ(word.shotName, good.shotName);
    EXPECT_EQ(word.line, 7);
  }
}

// The limits are exclusive for the clock (2^32 itself is refused) and inclusive for a hold (3600
// passes, 3600.5 does not). A hold too long for both gets the clock's message, so that check comes
// first. An exponent is good in an end but not in a wait, because "%.17g" can write one. In
// "hold::2" the key is empty, while "hold:::1" above names the colon key.
TEST(ScriptWords, BadWordsStopWithStatusTwoAndTheLine) {
  // The words are string_views because the last one holds a NUL: 14 characters, the NUL and "junk"
  // make 19. As a plain C string it would end at the NUL and pass as a good clock. Messages show
  // such bytes as \x escapes.
  const std::pair<std::string_view, const char*> cases[] = {
      {"xyz", "script line 4: unknown word 'xyz'"},
      {"<UP>", "script line 4: unknown word '<UP>'"},
      {"<f1>", "script line 4: unknown word '<f1>'"},
      {"\x84", "script line 4: unknown word '\\x84'"},
      {"wait:", "script line 4: bad seconds in 'wait:'"},
      {"wait:-1", "script line 4: bad seconds in 'wait:-1'"},
      {"wait:1.2.3", "script line 4: bad seconds in 'wait:1.2.3'"},
      {"wait:1e3", "script line 4: bad seconds in 'wait:1e3'"},
      {"wait:inf", "script line 4: bad seconds in 'wait:inf'"},
      {"wait:.", "script line 4: bad seconds in 'wait:.'"},
      {"hold:1", "script line 4: hold needs KEY:SECONDS in 'hold:1'"},
      {"hold::2", "script line 4: unknown key in 'hold::2'"},
      {"hold:ab:2", "script line 4: unknown key in 'hold:ab:2'"},
      {"hold:<right>:", "script line 4: bad seconds in 'hold:<right>:'"},
      {"hold:<right>:x", "script line 4: bad seconds in 'hold:<right>:x'"},
      {"shot:", "script line 4: bad shot name in 'shot:'"},
      {"shot:../up", "script line 4: bad shot name in 'shot:../up'"},
      {"shot:..", "script line 4: bad shot name in 'shot:..'"},
      {"shot:.", "script line 4: bad shot name in 'shot:.'"},
      {"shot:/etc/x", "script line 4: bad shot name in 'shot:/etc/x'"},
      {"shot:a/b", "script line 4: bad shot name in 'shot:a/b'"},
      {"shot:a\\b", "script line 4: bad shot name in 'shot:a\\b'"},
      {"shot:a:b", "script line 4: bad shot name in 'shot:a:b'"},
      // Times the machine's clock cannot count in, which would hang the run.
      {"wait:9007199254740992",
       "script line 4: a time the machine's clock cannot count (2^32 s or more) in "
       "'wait:9007199254740992'"},
      {"wait:4294967296",
       "script line 4: a time the machine's clock cannot count (2^32 s or more) in "
       "'wait:4294967296'"},
      {"hold:a:9007199254740992",
       "script line 4: a time the machine's clock cannot count (2^32 s or more) in "
       "'hold:a:9007199254740992'"},
      {"end:9007199254740992",
       "script line 4: a time the machine's clock cannot count (2^32 s or more) in "
       "'end:9007199254740992'"},
      {"end:1e300",
       "script line 4: a time the machine's clock cannot count (2^32 s or more) in 'end:1e300'"},
      {"hold:a:3600.5",
       "script line 4: a key held longer than an hour (3600 s) in 'hold:a:3600.5'"},
      // Only the forms a recording is written in.
      {"end:0x10", "script line 4: bad end in 'end:0x10'"},
      {"end:+1", "script line 4: bad end in 'end:+1'"},
      {"end:-0", "script line 4: bad end in 'end:-0'"},
      {"end:1e", "script line 4: bad end in 'end:1e'"},
      {"end:inf", "script line 4: bad end in 'end:inf'"},
      {"end:nan", "script line 4: bad end in 'end:nan'"},
      {"end:.", "script line 4: bad end in 'end:.'"},
      {"clock:1:2", "script line 4: clock wants HH:MM:SS.ss in 'clock:1:2'"},
      {"clock:12:00", "script line 4: clock wants HH:MM:SS.ss in 'clock:12:00'"},
      {"clock:12:00:00.", "script line 4: clock wants HH:MM:SS.ss in 'clock:12:00:00.'"},
      {"clock:12:00:0x1", "script line 4: clock wants HH:MM:SS.ss in 'clock:12:00:0x1'"},
      {"clock:12:00:1e1", "script line 4: clock wants HH:MM:SS.ss in 'clock:12:00:1e1'"},
      {"clock:24:00:00", "script line 4: clock wants HH:MM:SS.ss in 'clock:24:00:00'"},
      {std::string_view("clock:12:00:00\0junk", 19),
       "script line 4: clock wants HH:MM:SS.ss in 'clock:12:00:00\\x00junk'"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    try {
      parseScriptWord(text, 4);
      ADD_FAILURE() << "no Stop thrown";
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.exitStatus, 2);
      EXPECT_EQ(stop.reason, message);
    }
  }
}

TEST(ScriptText, SplitsOnWhiteSpaceAndSkipsComments) {
  Script script = Script::fromText(
      "# a whole comment line\n"
      "1\tj# a comment right after a word\n"
      "\n"
      "  hold:<right>:2   # held\r\n"
      "shot:end");
  std::vector<std::pair<Kind, int>> words;
  while (const auto word = script.next()) words.emplace_back(word->kind, word->line);
  const std::vector<std::pair<Kind, int>> expected = {
      {Kind::key, 2}, {Kind::key, 2}, {Kind::hold, 4}, {Kind::shot, 5}};
  EXPECT_EQ(words, expected);
  // Asking again after the end gives nothing again; it neither throws nor starts over.
  EXPECT_FALSE(script.next());
}

// A script given as text is parsed whole when it is made, unlike one from a file or a stream,
// whose bad words come up only when they are taken.
TEST(ScriptText, ABadWordAnywhereStopsBeforeAnyWordIsUsed) {
  try {
    // No word is ever asked for, so the Stop has to come from fromText itself, although four good
    // words stand before the bad one.
    Script::fromText("1 2\n# fine\n3 wiat:1 4");
    ADD_FAILURE() << "no Stop thrown";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.exitStatus, 2);
    EXPECT_EQ(stop.reason, "script line 3: unknown word 'wiat:1'");
  }
}

TEST(ScriptFile, UnreadableFileStopsWithStatusTwo) {
  const std::filesystem::path missing =
      std::filesystem::path(testing::TempDir()) / "headless-no-such-script.txt";
  // A file left over from an earlier run would make the path readable; removing one that is not
  // there is no error.
  std::filesystem::remove(missing);
  // A folder and /proc/self/mem open but cannot be read.
  std::vector<std::string> unreadable = {missing.string(), testing::TempDir()};
#ifndef _WIN32
  // On Linux the open succeeds, but the read starts at address 0, which is not mapped, and fails.
  // So checking the open alone would not be enough.
  unreadable.push_back("/proc/self/mem");
#endif
  for (const std::string& path : unreadable) {
    SCOPED_TRACE(path);
    try {
      // Making the script must already fail, before any call to next, so fromFile has to try a
      // read and not just open the file.
      Script::fromFile(path);
      ADD_FAILURE() << "no Stop thrown";
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.exitStatus, 2);
      // Only the part up to the path is compared, since the cause that follows differs between a
      // missing file and a folder.
      EXPECT_NE(stop.reason.find("cannot read script '" + path + "'"), std::string::npos);
    }
  }
}

TEST(ScriptFile, ARecordingThatCannotBeReadIsCalledARecording) {
  try {
    // The constructor itself must throw; no pull or takeDue is needed to learn that the path is
    // bad.
    session::WindowReplay replay("/nonexistent/x.txt");
    ADD_FAILURE() << "no Stop thrown";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.exitStatus, 2);
    EXPECT_EQ(stop.reason, "cannot read recording '/nonexistent/x.txt': No such file or directory");
  }
}

TEST(ScriptFile, ReadsTheWordsOfAFile) {
  const std::filesystem::path path =
      std::filesystem::path(testing::TempDir()) / "headless-script-file.txt";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the script opens it.
  std::ofstream(path) << "<esc> # bye\n";
  {
    // The script holds its file open while it lives, and Windows removes no open file.
    Script script = Script::fromFile(path.string());
    const auto word = script.next();
    ASSERT_TRUE(word);
    EXPECT_EQ(word->biosWord, host::keyEsc);
    EXPECT_FALSE(script.next());
  }
  std::filesystem::remove(path);
}

// peek shows the word read ahead without taking it and gives null when that word is bad; next
// takes it, or throws its Stop. A null from peek can therefore mean a bad word as well as the end,
// and only next tells them apart.
TEST(ScriptFile, ReadsOneWordAheadAndSaysABadWordOnlyWhenItIsTaken) {
  const std::filesystem::path path =
      std::filesystem::path(testing::TempDir()) / "headless-script-ahead.txt";
  std::ofstream(path) << "1 wait:2\n\nshot:x bogus <esc>";
  {
    // Closed before the removal, as above.
    Script script = Script::fromFile(path.string());
    ASSERT_TRUE(script.peek());
    EXPECT_EQ(script.peek()->biosWord, 0x0231);
    // The same word as the two peeks gave: peeking does not use a word up.
    EXPECT_EQ(script.next()->biosWord, 0x0231);
    ASSERT_TRUE(script.peek());
    EXPECT_EQ(script.peek()->kind, Kind::wait);
    EXPECT_DOUBLE_EQ(script.next()->seconds, 2);
    EXPECT_EQ(script.next()->line, 3);  // the shot, taken without a peek
    EXPECT_EQ(script.peek(), nullptr);  // the bad word is read ahead but not yet said
    try {
      script.next();
      ADD_FAILURE() << "no Stop thrown";
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.exitStatus, 2);
      // A script read from a file names its path in the message, while text and streams say only
      // "script line N".
      EXPECT_EQ(stop.reason, "script '" + path.string() + "' line 3: unknown word 'bogus'");
    }
  }
  std::filesystem::remove(path);
}

TEST(ScriptStream, EndlessInputEndsWithStatusTwo) {
  const std::pair<std::string, const char*> cases[] = {
      {std::string(300, '\0'),
       "script line 1: word too long '\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
       "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
       "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00'"},
      {"1\n" + std::string(256, 'x'),
       "script line 2: word too long 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'"},
      {std::string(3 << 20, '\n'),
       "script line 1048577: a megabyte of blanks and comments without a word"},
      {"#" + std::string(3 << 20, ' '),
       "script line 1: a megabyte of blanks and comments without a word"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(message);
    std::istringstream input(text);
    Script script = Script::fromStream(input);
    try {
      // Only a Stop should end this loop. The second case first hands over its good word "1" and
      // fails on the next call; an empty result would fall through to the failure below.
      while (script.next()) {
      }
      ADD_FAILURE() << "no Stop thrown";
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.exitStatus, 2);
      EXPECT_EQ(stop.reason, message);
    }
    // Reading stopped at the limit: the rest of an endless input is never asked for.
    EXPECT_LE(input.tellg(), std::streampos(std::min<std::size_t>(text.size(), (1 << 20) + 1)));
  }
  // The longest word that is not too long is read whole.
  std::istringstream longest(std::string(255, 'x'));
  try {
    Script::fromStream(longest).next();
    ADD_FAILURE() << "no Stop thrown";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.reason.find("unknown word 'xxx"), 15u);
  }
}

// Unlike a file, a stream is not read ahead, so a program fed by a pipe or a terminal need not
// wait for input beyond the word it asked for.
TEST(ScriptStream, ReadsOneWordAtATimeAndNoFurther) {
  std::istringstream input("1 <esc>\n  zzz 2");
  // The script reads from the caller's stream, not from a copy, so the stream is declared first
  // and outlives it, and its position shows how far reading went.
  Script script = Script::fromStream(input);
  ASSERT_TRUE(script.next());
  // Only the word and the one blank that ended it are consumed.
  EXPECT_EQ(input.tellg(), 2);
  const auto esc = script.next();
  ASSERT_TRUE(esc);
  EXPECT_EQ(esc->biosWord, host::keyEsc);
  EXPECT_EQ(input.tellg(), 8);
  try {
    script.next();
    ADD_FAILURE() << "no Stop thrown";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.exitStatus, 2);
    EXPECT_EQ(stop.reason, "script line 2: unknown word 'zzz'");
  }
}

// If the '#' were consumed with the word before it, the next read would start inside the comment
// and take "note" for a word.
TEST(ScriptStream, ACommentAfterAWordIsLeftForTheNextRead) {
  std::istringstream input("1# note\n2");
  Script script = Script::fromStream(input);
  ASSERT_TRUE(script.next());
  EXPECT_EQ(input.tellg(), 1);
  const auto two = script.next();
  ASSERT_TRUE(two);
  // The line end that closes the comment is counted too, and the end of the input completes the
  // last word.
  EXPECT_EQ(two->line, 2);
  EXPECT_FALSE(script.next());
}

}  // namespace
}  // namespace session
