// The player's settings file: good, bad and partial files, the whole-or-nothing write, and where
// the file lives.
#include "host/sdl/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/player_settings_support.h"
#include "support/run_kopflos.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using host::Scaling;
using host::sdl::PadControl;
using host::sdl::PlayerSettings;
using testing_support::describe;
using testing_support::FreshDirectory;

std::string readFile(const fs::path& path) {
  return testing_support::HeadlessRun::readFile(path);
}

// The temporary stream closes at the end of the statement, so the bytes can be read back at once.
// A file already there is emptied first. Failures go unreported, and missing folders are not made.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives a reference, so a case can assign to it. The enumerator's value is the index into
// `padKeys`.
std::string& padKey(PlayerSettings& settings, PadControl control) {
  return settings.padKeys[static_cast<int>(control)];
}

// Every name in `directory`.
std::vector<std::string> namesIn(const fs::path& directory) {
  // The iterator gives names in no fixed order. Callers therefore compare with a list of at most
  // one name, or look at each name by itself; a longer list would need sorting first.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Each case gives a file's text, the exact warnings in their order, and the settings that differ
// from the defaults. A bad line must cost no more than its own setting.
TEST(SettingsFile, ReadsWhatItCanAndWarnsOnceForEachLineItCannot) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> warnings;              // PATH stands for the file's path
    std::function<void(PlayerSettings&)> expected;  // applied to the defaults
  };
  const std::string manyUnknownKeys = [] {
    std::string text = "[sound]\n";
    for (int i = 1; i <= 13; ++i) text += "loudness" + std::to_string(i) + " = 1\n";
    return text + "volume = 9\n";
  }();
  // The first case packs in what an editor or a player may do: a UTF-8 byte order mark, mixed line
  // ends, capitals in section and key names, indentation, a comment after a value, and `yes`, `ON`
  // and `1` all for true. A '#' standing alone as a value is a key there, not a comment.
  const Case cases[] = {
      {"every setting, in a file written by hand",
       "\xEF\xBB\xBF# a player's own file\r\n"
       "[Window]\r\n"
       "  Fullscreen = yes\r\n"
       "  size = 1024x768\r\n"
       "\tscale=integer\r\n"
       "\r\n"
       "; the sound\n"
       "[sound]\n"
       "volume = 40 ; quieter\n"
       "mute = ON\n"
       "[pause]\n"
       "on-focus-loss = 1\n"
       "[gamepad]\n"
       "a = <enter>\n"
       "b = <3920>\n"
       "x = J\n"
       "start = <4838>\n"
       "right = #\n",
       {},
       [](PlayerSettings& s) {
         s.fullscreen = true;
         s.windowWidth = 1024;
         s.windowHeight = 768;
         s.scaling = Scaling::integer;
         s.volumePercent = 40;
         s.muted = true;
         s.pauseOnFocusLoss = true;
         // Pad keys come back as normalized names, not always as typed: `<3920>` becomes
         // `<space>`, and '#' becomes `<0423>`, whose low byte 0x23 is the ASCII code of '#'. The
         // capital in `J` is kept.
         padKey(s, PadControl::a) = "<enter>";
         padKey(s, PadControl::b) = "<space>";  // each key has one name
         padKey(s, PadControl::x) = "J";
         padKey(s, PadControl::start) = "<4838>";
         padKey(s, PadControl::right) = "<0423>";
       }},
      {"an empty file", "", {}, [](PlayerSettings&) {}},
      {"the defaults spelt out",
       "[window]\nfullscreen = false\nsize = auto\nscale = sharp\n[sound]\nvolume = 100\n"
       "mute = off\n[pause]\non-focus-loss = no\n",
       {},
       [](PlayerSettings&) {}},
      {"an unknown key among good ones",
       "[window]\nfullscreen = true\ncolour = red\n[sound]\nvolume = 70\n",
       {"PATH line 3: unknown key 'colour' in [window]"},
       [](PlayerSettings& s) {
         s.fullscreen = true;
         s.volumePercent = 70;
       }},
      {"values out of range take their defaults",
       "[sound]\nvolume = 250\nmute = maybe\n[window]\nscale = blurry\nsize = 100x100\n"
       "fullscreen = true\n[gamepad]\na = spacebar\nb = j\nup = \x01\x7f\n[sound]\nvolume = -5\n",
       {"PATH line 2: volume wants a whole number from 0 to 100, not '250'",
        "PATH line 3: mute wants true or false, not 'maybe'",
        "PATH line 5: scale wants sharp, integer or smooth, not 'blurry'",
        "PATH line 6: size wants auto or WIDTHxHEIGHT (each 200 to 16384), not '100x100'",
        "PATH line 9: a wants a key as scripts name it (a character, <space>, <esc>, <enter>, "
        "<up>, ...), not 'spacebar'",
        "PATH line 11: up wants a key as scripts name it (a character, <space>, <esc>, <enter>, "
        "<up>, ...), not '\\x01\\x7f'",
        "PATH line 13: volume wants a whole number from 0 to 100, not '-5'"},
       [](PlayerSettings& s) {
         // Of nine settings only these two are usable. `[sound]` is opened twice, and neither bad
         // volume is pulled to the nearest limit: both 250 and -5 leave the default. Unprintable
         // bytes show up in the warning as escapes such as `\x01`.
         s.fullscreen = true;
         padKey(s, PadControl::b) = "j";
       }},
      {"half a size, and numbers that are not whole",
       "[window]\nsize = 800\nsize = 800x\nsize = 640.5x480\n[sound]\nvolume = 5%\nvolume = 1e1\n",
       {"PATH line 2: size wants auto or WIDTHxHEIGHT (each 200 to 16384), not '800'",
        "PATH line 3: size wants auto or WIDTHxHEIGHT (each 200 to 16384), not '800x'",
        "PATH line 4: size wants auto or WIDTHxHEIGHT (each 200 to 16384), not '640.5x480'",
        "PATH line 6: volume wants a whole number from 0 to 100, not '5%'",
        "PATH line 7: volume wants a whole number from 0 to 100, not '1e1'"},
       [](PlayerSettings&) {}},
      {"a line that is no setting: the first is named, the rest of the file still read",
       "[sound]\nvolume = 30\nthis is not a setting\n[window\nfullscreen\n[pause]\n"
       "on-focus-loss = true\n",
       {"PATH line 3: 'this is not a setting' is neither KEY = VALUE nor [SECTION]"},
       [](PlayerSettings& s) {
         // Three lines are malformed here: the sentence, the unclosed `[window` and the bare
         // `fullscreen`. Only the first gets a warning, and the bare word does not switch
         // fullscreen on. The settings before and after them both hold.
         s.volumePercent = 30;
         s.pauseOnFocusLoss = true;
       }},
      {"an unknown section is named once",
       "[colours]\nsky = blue\nground = green\n[sound]\nvolume = 5\n",
       {"PATH line 2: unknown section [colours]"},
       [](PlayerSettings& s) { s.volumePercent = 5; }},
      {"a setting before any section",
       "volume = 5\n[sound]\nmute = true\n",
       {"PATH line 1: 'volume' stands before any [section]"},
       [](PlayerSettings& s) { s.muted = true; }},
      {"a NUL byte makes its line a bad one, named once",
       "[window]\nsize = 640x480\0junk\nfullscreen = tr\0ue\n[sound]\nvolume = 5\n"s,
       {"PATH line 2: 'size = 640x480\\x00junk' holds a NUL byte",
        "PATH line 3: 'fullscreen = tr\\x00ue' holds a NUL byte"},
       [](PlayerSettings& s) { s.volumePercent = 5; }},
      {"a line too long for inih",
       "[sound]\nvolume = " + std::string(300, '1') + "\nmute = 1\n",
       {"PATH line 2: longer than 199 characters"},
       [](PlayerSettings& s) { s.muted = true; }},
      {"a file of many bad lines gives ten and a count",
       manyUnknownKeys,
       {"PATH line 2: unknown key 'loudness1' in [sound]",
        "PATH line 3: unknown key 'loudness2' in [sound]",
        "PATH line 4: unknown key 'loudness3' in [sound]",
        "PATH line 5: unknown key 'loudness4' in [sound]",
        "PATH line 6: unknown key 'loudness5' in [sound]",
        "PATH line 7: unknown key 'loudness6' in [sound]",
        "PATH line 8: unknown key 'loudness7' in [sound]",
        "PATH line 9: unknown key 'loudness8' in [sound]",
        "PATH line 10: unknown key 'loudness9' in [sound]",
        "PATH line 11: unknown key 'loudness10' in [sound]",
        "PATH: and 3 more lines that cannot be used"},
       [](PlayerSettings& s) { s.volumePercent = 9; }},
  };
  // One path serves all the cases: each overwrites the text of the one before.
  const FreshDirectory directory;
  const fs::path path = directory.path() / "settings.ini";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(path, c.text);
    const host::sdl::LoadedSettings loaded = host::sdl::readSettingsFile(path);
    std::vector<std::string> expectedWarnings;
    // Taken by value, since `replace` changes it. Every expected warning starts with the four
    // letters PATH, which is why position 0 and length 4 are enough.
    for (std::string warning : c.warnings) {
      expectedWarnings.push_back(warning.replace(0, 4, path.string()));
    }
    EXPECT_EQ(loaded.warnings, expectedWarnings);
    // Starts from the defaults, so a setting that a case does not mention is checked as well: it
    // must have kept its default.
    PlayerSettings expected;
    c.expected(expected);
    EXPECT_EQ(describe(loaded.settings), describe(expected));
  }
}

TEST(SettingsFile, WhatIsNoSettingsFileGivesTheDefaults) {
  const FreshDirectory directory;
  const fs::path missing = directory.path() / "missing" / "settings.ini";
  const fs::path folder = directory.path() / "folder.ini";
  const fs::path large = directory.path() / "large.ini";
  fs::create_directory(folder);
  // The volume line is valid and stands at the very start, and the 71680 '#' characters take the
  // file over 65536 bytes. Getting the default volume shows that a file too large is refused
  // whole, not read up to the limit.
  writeFile(large, "[sound]\nvolume = 5\n" + std::string(70 * 1024, '#'));
  const struct {
    fs::path path;
    std::vector<std::string> warnings;
  } cases[] = {
      {missing, {}},
      {folder, {folder.string() + ": cannot be read: not a regular file"}},
      {large, {large.string() + ": cannot be read: larger than 64 KiB"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const host::sdl::LoadedSettings loaded = host::sdl::readSettingsFile(c.path);
    EXPECT_EQ(loaded.warnings, c.warnings);
    EXPECT_EQ(describe(loaded.settings), describe(PlayerSettings{}));
  }
}

TEST(SettingsFile, WrittenFilesReadBackToTheSameSettings) {
  // Sits on the limits the reader accepts: 16384 and 200 for the size, 0 for the volume. One step
  // beyond would be refused on reading.
  const PlayerSettings everything{
      .fullscreen = true,
      .windowWidth = 16384,
      .windowHeight = 200,
      .scaling = Scaling::smooth,
      .volumePercent = 0,
      .muted = true,
      .pauseOnFocusLoss = true,
      // Keys that mean something to an INI file: a comment, a separator, a section's bracket.
      .padKeys = {";", "=", ":", "[", "<0423>", "<4838>", "<enter>", "Z", "\"", "\\"},
  };
  // Fields left out keep their defaults, so this covers a file where only some settings were
  // changed.
  const PlayerSettings scaledInWholes{
      .windowWidth = 1280, .windowHeight = 960, .scaling = Scaling::integer};
  for (const PlayerSettings& settings : {PlayerSettings{}, everything, scaledInWholes}) {
    SCOPED_TRACE(describe(settings));
    // A new directory for each round, so each write starts with no file and no folders there.
    const FreshDirectory directory;
    // The directories are made as the file is written.
    const fs::path path = directory.path() / "config" / "kopflos" / "settings.ini";
    EXPECT_EQ(host::sdl::writeSettingsFile(path, settings), std::nullopt);
    const host::sdl::LoadedSettings loaded = host::sdl::readSettingsFile(path);
    EXPECT_EQ(loaded.warnings, std::vector<std::string>{});
    EXPECT_EQ(describe(loaded.settings), describe(settings));
    // Nothing else may stand beside the file, such as a temporary one left from the write.
    EXPECT_EQ(namesIn(path.parent_path()), std::vector<std::string>{"settings.ini"});
  }
}

// Files may grow to `limitBytes` while it lives, as on a disk that is full.
class FileSizeLimit {
 public:
  // The limit holds for the whole process, so keep the object's life short: other files the
  // process writes meanwhile are bound by it too.
  explicit FileSizeLimit(rlim_t limitBytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process when a write goes over the limit. Ignored, it lets the
    // write fail with EFBIG, which the code under test can report.
    savedSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered. An unprivileged process may raise that again up to the hard
    // limit, so the destructor can undo it.
    limit.rlim_cur = limitBytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back first and the signal second, so the signal's old action never meets the
    // low limit.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedSignal_);
  }
  // A copy would restore the limit a second time, perhaps while the original still needs it.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t savedSignal_ = SIG_DFL;
};

TEST(SettingsFile, AWriteThatFailsLeavesTheOldFileWholeAndNoTemporaryFile) {
  const FreshDirectory directory;
  const fs::path path = directory.path() / "settings.ini";
  PlayerSettings old;
  old.volumePercent = 30;
  ASSERT_EQ(host::sdl::writeSettingsFile(path, old), std::nullopt);
  // Kept as bytes, not as settings, so the comparison after the failed write would show even a
  // small change.
  const std::string oldText = readFile(path);
  PlayerSettings changed = old;
  changed.muted = true;
  std::optional<std::string> failure;
  {
    // Room for the new file's first bytes only: the write fails half-way.
    const FileSizeLimit limit(64);
    // The limit ends with this block, before the checks read files and print.
    failure = host::sdl::writeSettingsFile(path, changed);
  }
  // "File too large" is the system's text for EFBIG, the error the size limit causes.
  EXPECT_EQ(failure, path.string() + ": cannot be written: File too large");
  EXPECT_EQ(readFile(path), oldText);
  EXPECT_EQ(namesIn(directory.path()), std::vector<std::string>{"settings.ini"});
}

TEST(SettingsFile, AFileThatCannotBeWrittenGivesOneLine) {
  const FreshDirectory directory;
  writeFile(directory.path() / "plain-file", "");
  // Makes a directory that itself bears the name settings.ini.
  fs::create_directories(directory.path() / "taken" / "settings.ini");
  fs::create_directories(directory.path() / "fifo");
  // Opening a FIFO for writing normally blocks until someone reads it, so a writer that simply
  // opened the path could hang here instead of reporting.
  ASSERT_EQ(mkfifo((directory.path() / "fifo" / "settings.ini").c_str(), 0600), 0);
  const struct {
    fs::path path;
    std::string reason;
  } cases[] = {
      // Its folder would have to be made inside a plain file.
      {directory.path() / "plain-file" / "kopflos" / "settings.ini", "Not a directory"},
      // What stands where the file would go is not replaced, as it could not be read either.
      {directory.path() / "taken" / "settings.ini", "not a regular file"},
      {directory.path() / "fifo" / "settings.ini", "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(host::sdl::writeSettingsFile(c.path, PlayerSettings{}),
              c.path.string() + ": cannot be written: " + c.reason);
  }
  // The directory is still there, with no temporary file beside it. The FIFO below must likewise
  // still be a FIFO.
  EXPECT_EQ(namesIn(directory.path() / "taken"), std::vector<std::string>{"settings.ini"});
  EXPECT_TRUE(fs::is_fifo(directory.path() / "fifo" / "settings.ini"));
}

// What a case's folder holds before the write: each thing a link may lead to.
void layOutLinkTargets(const fs::path& folder) {
  fs::create_directories(folder / "dotfiles");
  // The volume of 10 differs from the 55 the test writes, so it is plain whether this file was
  // replaced.
  writeFile(folder / "dotfiles" / "kopflos.ini", "[sound]\nvolume = 10\n");
  fs::create_directories(folder / "folder");
  // A failed ASSERT leaves only this function: the calling test records the failure but runs on.
  // It also requires the function to return void.
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  // A device of this test's own, as /dev/null is: the real one is never put at risk. Only root
  // makes device nodes; elsewhere the FIFO stands for them.
  if (geteuid() == 0) {
    // Major 1, minor 3 are the numbers of Linux's /dev/null.
    ASSERT_EQ(mknod((folder / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)), 0);
  }
}

// The type of whatever stands at `path`, links not followed.
fs::file_type typeAt(const fs::path& path) {
  // With the error code passed in, a path where nothing stands gives the type `not_found` instead
  // of an exception, so a check fails with a readable difference.
  std::error_code error;
  return fs::symlink_status(path, error).type();
}

// Each case lays out the same targets, makes its links, writes through settings.ini and then
// checks both the result and everything that should have stayed as it was.
TEST(SettingsFile, AWriteGoesThroughLinksToARegularFileAndReplacesNothingElse) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // each link's name and its text
    std::string written;  // where the settings end up; empty: refused
    std::string reason;   // why it was refused; CASE stands for the case's folder
  } cases[] = {
      {"a link to a file kept with the player's dotfiles",
       {{"settings.ini", "dotfiles/kopflos.ini"}},
       "dotfiles/kopflos.ini",
       ""},
      {"a link to a link to a file",
       {{"settings.ini", "hop.ini"}, {"hop.ini", "CASE/dotfiles/kopflos.ini"}},
       "dotfiles/kopflos.ini",
       ""},
      {"a dangling link into a folder that is there",
       {{"settings.ini", "dotfiles/new.ini"}},
       "dotfiles/new.ini",
       ""},
      {"a dangling link into a folder that is not",
       {{"settings.ini", "gone/new.ini"}},
       "",
       "it links to 'CASE/gone/new.ini', whose folder does not exist"},
      {"a link to itself",
       {{"settings.ini", "settings.ini"}},
       "",
       "Too many levels of symbolic links"},
      {"two links in a loop",
       {{"settings.ini", "other.ini"}, {"other.ini", "settings.ini"}},
       "",
       "Too many levels of symbolic links"},
      {"a link to a FIFO", {{"settings.ini", "fifo"}}, "", "not a regular file"},
      {"a link to a device", {{"settings.ini", "device"}}, "", "not a regular file"},
      {"a link to a folder", {{"settings.ini", "folder"}}, "", "not a regular file"},
      {"a link to a link to a FIFO",
       {{"settings.ini", "hop.ini"}, {"hop.ini", "fifo"}},
       "",
       "not a regular file"},
  };
  const FreshDirectory directory;
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets a numbered folder of its own, so what one case writes cannot affect the
    // next.
    const fs::path folder = directory.path() / std::to_string(++number);
    layOutLinkTargets(folder);
    // Without root there is no device node, and the link would merely dangle and give another
    // reason than the expected one. The case is skipped then.
    if (c.links.front().second == "device" && !fs::exists(folder / "device")) continue;
    // Replaces the first CASE only, which is enough, as no text in the table holds more than one.
    // It serves the link texts and the refusal reasons alike.
    const auto inCase = [&](std::string text) {
      if (const auto at = text.find("CASE"); at != std::string::npos) {
        text.replace(at, 4, folder.string());
      }
      return text;
    };
    // A link's target need not exist when the link is made, so dangling links and loops can be
    // laid out in any order. Relative texts are resolved from the folder holding the link, while
    // those with CASE become absolute.
    for (const auto& [name, text] : c.links) fs::create_symlink(inCase(text), folder / name);
    PlayerSettings settings;
    settings.volumePercent = 55;
    const std::optional<std::string> failure =
        host::sdl::writeSettingsFile(folder / "settings.ini", settings);
    // The message opens with the path that was asked for, settings.ini, even when the trouble lies
    // at the end of a chain of links.
    if (c.written.empty()) {
      EXPECT_EQ(failure,
                (folder / "settings.ini").string() + ": cannot be written: " + inCase(c.reason));
    } else {
      EXPECT_EQ(failure, std::nullopt);
      // Read at the target's own path, not through the link, so this shows where the settings
      // really ended up.
      EXPECT_EQ(host::sdl::readSettingsFile(folder / c.written).settings.volumePercent, 55);
    }
    // Every link stays a link to where it led, and nothing else is replaced or left behind.
    for (const auto& [name, text] : c.links) {
      // `read_symlink` gives the link's stored text without following it. A link replaced by a
      // file would throw here, and a redirected one would differ.
      EXPECT_EQ(fs::read_symlink(folder / name), inCase(text)) << name;
    }
    // Checked in every case, not just in those whose links lead to these targets.
    EXPECT_EQ(typeAt(folder / "fifo"), fs::file_type::fifo);
    EXPECT_EQ(typeAt(folder / "folder"), fs::file_type::directory);
    if (geteuid() == 0) {
      EXPECT_EQ(typeAt(folder / "device"), fs::file_type::character);
    }
    // Where the settings went elsewhere or were refused, the player's old file must be unchanged
    // to the byte.
    if (c.written != "dotfiles/kopflos.ini") {
      EXPECT_EQ(readFile(folder / "dotfiles" / "kopflos.ini"), "[sound]\nvolume = 10\n");
    }
    // A link to a folder must not make the write put a file inside that folder.
    EXPECT_EQ(namesIn(folder / "folder"), std::vector<std::string>{});
    // A temporary file might be left beside the link or beside its target, so both places are
    // searched for the ".tmp-" in its name.
    for (const fs::path& place : {folder, folder / "dotfiles"}) {
      for (const std::string& name : namesIn(place)) {
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
      }
    }
  }
}

// Both variables are handed over as arguments, so the test does not touch the process's
// environment. An empty string stands for a variable that gives no folder.
TEST(SettingsFile, LivesUnderXdgConfigHomeElseUnderHome) {
  const struct {
    const char* xdgConfigHome;
    const char* home;
    std::optional<fs::path> expected;
  } cases[] = {
      {"/x/config", "/home/player", "/x/config/kopflos/settings.ini"},
      {"", "/home/player", "/home/player/.config/kopflos/settings.ini"},
      // A relative XDG_CONFIG_HOME is to be ignored.
      {"config", "/home/player", "/home/player/.config/kopflos/settings.ini"},
      {"/x/config", "", "/x/config/kopflos/settings.ini"},
      {"", "", std::nullopt},
      {"", "player", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xdgConfigHome) + " " + c.home);
    EXPECT_EQ(host::sdl::settingsFilePath(c.xdgConfigHome, c.home), c.expected);
  }
}

}  // namespace
