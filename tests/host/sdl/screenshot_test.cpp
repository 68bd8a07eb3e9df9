// Screenshots of the window host: the pictures folder the user's settings name, the screen saved
// as the program drew it under a name of its own, and a folder that cannot be written.
#include "host/sdl/screenshot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dummy_drivers.h"
#include "host/sdl/picture_notice.h"
#include "host/sdl/sdl_host.h"
#include "machine/vga_font.h"
#include "plain_frame.h"
#include "sdl_events.h"
#include "support/clocked_host.h"
#include "support/png_image.h"
#include "testkit/child_process.h"

namespace {

namespace fs = std::filesystem;

// A home folder of the test's own, with HOME and XDG_CONFIG_HOME pointing where it says.
class ScreenshotTest : public testing::Test {
 protected:
  // The folder name joins the running test's name and the process id, so tests running side by
  // side in separate processes don't clear each other's files. XDG_CONFIG_HOME is unset so that a
  // value from the developer's own session can't lead the lookup away from the `.config` made
  // here.
  void SetUp() override {
    home_ = fs::temp_directory_path() /
            ("kopflos-screenshot-" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
             std::to_string(testing_support::currentProcessId()));
    fs::remove_all(home_);
    fs::create_directories(home_ / ".config");
    testing_support::setEnvironment("HOME", home_.string());
    testing_support::unsetEnvironment("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    // A test with a failure, fatal or not, leaves its home folder on disk to be looked at.
    if (!HasFailure()) fs::remove_all(home_);
  }
  // Writes `text` as the user-dirs.dirs in `folder`.
  static void writeUserDirs(const fs::path& folder, const std::string& text) {
    fs::create_directories(folder);
    // The stream is a temporary: it is closed, and the text written out, at the end of this
    // statement, before the host code reads the file.
    std::ofstream(folder / "user-dirs.dirs") << text;
  }

  fs::path home_;
};

// What user-dirs.dirs holds, where XDG_CONFIG_HOME points, and the folder the shots go to.
struct FolderCase {
  const char* name;
  const char* userDirs;    // nothing: no file
  const char* configHome;  // relative to the home folder; nothing: unset; "!": "relative"
  const char* pictures;    // relative to the home folder, or absolute
};

TEST_F(ScreenshotTest, TheFolderIsKopflosInThePicturesFolderTheUserDirsName) {
  // For example, "$HOME/Bilder" with no XDG_CONFIG_HOME has to give `home_`/Bilder/Kopflos, while
  // the "$HOME/" case has an empty `pictures` and gives `home_`/Kopflos.
  const FolderCase cases[] = {
      {"no user-dirs.dirs", nullptr, nullptr, "Pictures"},
      {"a German desktop", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", nullptr, "Bilder"},
      {"among the others, after a comment",
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_PICTURES_DIR=\"$HOME/Fotos und Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
       nullptr, "Fotos und Bilder"},
      {"a commented-out line does not count", "#XDG_PICTURES_DIR=\"$HOME/Alt\"\n", nullptr,
       "Pictures"},
      {"an absolute folder", "XDG_PICTURES_DIR=\"/srv/bilder\"\n", nullptr, "/srv/bilder"},
      {"the home folder itself", "XDG_PICTURES_DIR=\"$HOME/\"\n", nullptr, ""},
      {"a quote kept by a backslash", "XDG_PICTURES_DIR=\"$HOME/say \\\"cheese\\\"\"\n", nullptr,
       "say \"cheese\""},
      {"a relative folder is no setting", "XDG_PICTURES_DIR=\"Bilder\"\n", nullptr, "Pictures"},
      {"XDG_CONFIG_HOME elsewhere", "XDG_PICTURES_DIR=\"$HOME/Elsewhere\"\n", "conf", "Elsewhere"},
      {"a relative XDG_CONFIG_HOME is ignored", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "!",
       "Bilder"},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both folders a case may have written to are emptied, or a case without a file would read the
    // one left by the case before.
    fs::remove_all(home_ / ".config");
    fs::remove_all(home_ / "conf");
    testing_support::unsetEnvironment("XDG_CONFIG_HOME");
    fs::path configFolder = home_ / ".config";
    if (c.configHome && std::string(c.configHome) == "!") {
      // The file still goes to `.config` here, so Bilder is found only if the relative value is
      // passed over in favour of the default place.
      testing_support::setEnvironment("XDG_CONFIG_HOME", "relative");
    } else if (c.configHome) {
      // `.config` was just removed, so "Elsewhere" can only come from the file in this folder.
      configFolder = home_ / c.configHome;
      testing_support::setEnvironment("XDG_CONFIG_HOME", configFolder.string());
    }
    if (c.userDirs) writeUserDirs(configFolder, c.userDirs);
    const fs::path pictures =
        fs::path(c.pictures).is_absolute() ? fs::path(c.pictures) : home_ / c.pictures;
    const host::sdl::ScreenshotFolder folder = host::sdl::screenshotFolder();
    // A missing file and a relative folder also fall back to Pictures without a warning.
    EXPECT_EQ(folder.warnings, std::vector<std::string>{});
    // The path is dereferenced next; a failure here ends the whole test, not just this case.
    ASSERT_TRUE(folder.path);
    // Only the text of the paths is compared, so /srv/bilder need not exist. Normalizing both
    // sides evens out doubled slashes, such as a folder given as "$HOME/" could leave.
    EXPECT_EQ(folder.path->lexically_normal(), (pictures / "Kopflos").lexically_normal());
  }
}

TEST_F(ScreenshotTest, AUserDirsThatIsNoSmallRegularFileIsNamedAndThePicturesFolderTaken) {
  const fs::path config = home_ / ".config";
  const fs::path userDirs = config / "user-dirs.dirs";
  // This setting is valid, so Bilder shows that a file was read and Pictures that it was not. In
  // the oversized case these 32 bytes come before 65536 more, which puts the file just over 64 KiB
  // although its first line could be used.
  const std::string naming = "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const struct {
    const char* name;
    // Makes user-dirs.dirs for one case. An ASSERT that fails inside it leaves only the lambda,
    // and the loop below goes on.
    std::function<void()> makeIt;
    std::string problem;  // empty: read, and Bilder taken
  } cases[] = {
      {"a link to a file",
       [&] {
         std::ofstream(home_ / "dirs") << naming;
         fs::create_symlink(home_ / "dirs", userDirs);
       },
       ""},
      // Opening it for reading would wait for a writer for ever.
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(userDirs.c_str(), 0600), 0); }, "not a regular file"},
      {"a link to a FIFO",
       [&] {
         ASSERT_EQ(mkfifo((home_ / "fifo").c_str(), 0600), 0);
         fs::create_symlink(home_ / "fifo", userDirs);
       },
       "not a regular file"},
      // As /dev/zero, which never ends; only root makes one, elsewhere the FIFO stands for it.
      {"a link to a device",
       [&] {
         // Making a device node takes root's rights. Returning without a user-dirs.dirs makes the
         // loop skip this case.
         if (geteuid() != 0) return;
         ASSERT_EQ(mknod((home_ / "zero").c_str(), S_IFCHR | 0600, makedev(1, 5)), 0);
         fs::create_symlink(home_ / "zero", userDirs);
       },
       "not a regular file"},
      {"larger than any such file",
       [&] { std::ofstream(userDirs) << naming << std::string(64 * 1024, '#'); },
       "larger than 64 KiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the config folder deletes a link but not what it points to, so the targets in the
    // home folder go one by one. Left in place, they would make a second mkfifo or mknod fail.
    fs::remove_all(config);
    fs::remove(home_ / "dirs");
    fs::remove(home_ / "fifo");
    fs::remove(home_ / "zero");
    fs::create_directories(config);
    c.makeIt();
    // `symlink_status` looks at the link itself and opens nothing, so a FIFO can't block here; a
    // case that made no entry is skipped.
    if (!fs::exists(fs::symlink_status(userDirs))) continue;
    const host::sdl::ScreenshotFolder folder = host::sdl::screenshotFolder();
    ASSERT_TRUE(folder.path);
    if (c.problem.empty()) {
      EXPECT_EQ(folder.warnings, std::vector<std::string>{});
      EXPECT_EQ(*folder.path, home_ / "Bilder" / "Kopflos");
    } else {
      // The warning names user-dirs.dirs itself, even where that is a link and the trouble lies
      // with its target.
      EXPECT_EQ(folder.warnings, std::vector<std::string>{"kopflos: " + userDirs.string() +
                                                          ": cannot be read: " + c.problem});
      EXPECT_EQ(*folder.path, home_ / "Pictures" / "Kopflos");
    }
  }
}

TEST(ScreenshotName, IsTheDateAndTimeWithACountForMoreInOneSecond) {
  std::tm when{};
  // `tm_year` counts from 1900 and `tm_mon` from 0, so 126 and 11 have to come out as 2026-12; the
  // minute 5 and second 7 check the padding to two digits.
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 23;
  when.tm_hour = 20;
  when.tm_min = 5;
  when.tm_sec = 7;
  // The first shot of a second carries no count; the number is added from 2 on.
  EXPECT_EQ(host::sdl::screenshotName(when, 1), "kopflos-2026-12-23-20-05-07.png");
  EXPECT_EQ(host::sdl::screenshotName(when, 2), "kopflos-2026-12-23-20-05-07-2.png");
}

// The files the lines on standard error name as saved.
std::vector<fs::path> savedFiles(const std::string& standardError) {
  std::vector<fs::path> files;
  // The group is greedy and runs to the last quote of the line, so a path with an apostrophe in it
  // stays whole.
  const std::regex saved("kopflos: screenshot saved as '(.*)'");
  std::istringstream lines(standardError);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    // The whole line has to match, so warnings among the output are passed over. The match points
    // into `line`, so the path is copied out before the next line is read.
    if (std::regex_match(line, match, saved)) files.emplace_back(match[1].str());
  }
  return files;
}

// A screen mode's frame: its size, mode and how many colours its palette has.
struct ModeCase {
  int width;
  int height;
  int mode;
  // Also the number of palette entries expected in the saved file, three bytes each.
  int colourCount;
};

TEST_F(ScreenshotTest, F12SavesTheScreenAsTheProgramDrewItEachUnderANewName) {
  // Written before the host exists, so the setting is there whenever the host looks for it.
  writeUserDirs(home_ / ".config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  sdl_test::DummyDrivers drivers;
  testing_support::Clocked<host::SdlHost> host("Kopflos");
  std::vector<uint8_t> palette(256 * 3);
  // The bytes wrap past 255, but colours start three apart, (7, 8, 9), then (10, 11, 12), and no
  // two of the 256 are the same. A swapped entry would therefore show.
  std::iota(palette.begin(), palette.end(), uint8_t{7});
  for (const ModeCase& c : {ModeCase{320, 200, 0x13, 256}, ModeCase{640, 480, 0x12, 16}}) {
    SCOPED_TRACE(c.mode);
    std::vector<uint8_t> pixels(static_cast<size_t>(c.width * c.height));
    for (size_t at = 0; at < pixels.size(); ++at) {
      // The second term makes rows differ: 640 * 7 is a multiple of 16, so without it all rows of
      // the 16-colour frame would be equal. Pixel 320 there is 2241 mod 16 = 1.
      pixels[at] = static_cast<uint8_t>((at * 7 + at / 320) % static_cast<size_t>(c.colourCount));
    }
    host.present({.width = c.width,
                  .height = c.height,
                  .mode = c.mode,
                  .pixels = pixels,
                  .paletteRgb = palette,
                  .colourCount = c.colourCount});
    testing::internal::CaptureStderr();
    // Two in one second: the second gets a name of its own.
    sdl_test::pushStroke(SDLK_F12, SDL_SCANCODE_F12);
    sdl_test::pushStroke(SDLK_F12, SDL_SCANCODE_F12);
    // The wait inside `takeKeys` is what lets the host take the strokes and save. The empty list
    // shows that F12 is kept from the program.
    EXPECT_EQ(sdl_test::takeKeys(host, 0.01), std::vector<sdl_test::Key>{});
    const std::string standardError = testing::internal::GetCapturedStderr();
    const std::vector<fs::path> files = savedFiles(standardError);
    // Both entries are read below, so a wrong count has to stop the test here.
    ASSERT_EQ(files.size(), 2u) << standardError;
    EXPECT_NE(files[0], files[1]);
    for (const fs::path& file : files) {
      EXPECT_EQ(file.parent_path(), home_ / "Bilder" / "Kopflos");
      // The name comes from the real clock, so only its start can be foretold.
      EXPECT_TRUE(file.filename().string().starts_with("kopflos-20")) << file;
      const testing_support::IndexedImage image = testing_support::readIndexedPng(file);
      EXPECT_EQ(image.width, c.width);
      EXPECT_EQ(image.height, c.height);
      // The file is compared by palette index, not by the colour shown.
      EXPECT_TRUE(image.pixels == pixels);
      // The frame hands over 256 colours in both modes, but the file holds only those the mode
      // has: 48 bytes for 16 colours, 768 for 256.
      EXPECT_EQ(image.palette,
                std::vector<uint8_t>(palette.begin(), palette.begin() + c.colourCount * 3));
    }
  }
}

// What a window says on standard error for F12 followed by a key, which the program still gets.
std::string standardErrorOfF12ThenAKey() {
  sdl_test::DummyDrivers drivers;
  testing_support::Clocked<host::SdlHost> host("Kopflos");
  testing::internal::CaptureStderr();
  sdl_test::pushStroke(SDLK_F12, SDL_SCANCODE_F12);
  // The J is queued behind F12, so receiving it shows that the host went on after the shot,
  // whether or not that could be saved.
  sdl_test::pushStroke(SDLK_j, SDL_SCANCODE_J);
  // Long enough for the key's moment to come after a slow save (under the sanitizers).
  EXPECT_EQ(sdl_test::takeKeys(host),
            (std::vector<sdl_test::Key>{sdl_test::key(true, SDL_SCANCODE_J, 0x246A),
                                        sdl_test::key(false, SDL_SCANCODE_J, 0x246A)}));
  return testing::internal::GetCapturedStderr();
}

TEST_F(ScreenshotTest, AFolderThatCannotBeWrittenSaysSoOnceAndTheGameGoesOn) {
  // A plain file in the folder's place makes creating Kopflos below it fail for root too, which
  // missing write permission would not.
  std::ofstream(home_ / "not-a-folder") << "a file";
  writeUserDirs(home_ / ".config", "XDG_PICTURES_DIR=\"$HOME/not-a-folder\"\n");
  const std::string standardError = standardErrorOfF12ThenAKey();
  const std::string folder = (home_ / "not-a-folder" / "Kopflos").string();
  // The system's reason follows the colon and is left unchecked, as its wording varies.
  EXPECT_TRUE(standardError.starts_with("kopflos: cannot save a screenshot in '" + folder + "': "))
      << standardError;
  // One newline means one message, though F12 was both pressed and released.
  EXPECT_EQ(std::count(standardError.begin(), standardError.end(), '\n'), 1) << standardError;
}

TEST_F(ScreenshotTest, F12WithAUserDirsThatIsAFifoSaysSoSavesAndTheGameGoesOn) {
  ASSERT_EQ(mkfifo((home_ / ".config" / "user-dirs.dirs").c_str(), 0600), 0);
  const std::string standardError = standardErrorOfF12ThenAKey();
  EXPECT_TRUE(
      standardError.starts_with("kopflos: " + (home_ / ".config" / "user-dirs.dirs").string() +
                                ": cannot be read: not a regular file\n"))
      << standardError;
  const std::vector<fs::path> files = savedFiles(standardError);
  ASSERT_EQ(files.size(), 1u) << standardError;
  // The home folder held only `.config`, so the save also had to create Pictures and Kopflos.
  EXPECT_EQ(files[0].parent_path(), home_ / "Pictures" / "Kopflos");
}

}  // namespace

namespace notice {

TEST_F(ScreenshotTest, F12WhilePausedSavesThePictureWithoutTheNoticeTheWindowShowsOverIt) {
  sdl_test::DummyDrivers drivers;
  host::WindowSettings settings;
  // The glyphs the window draws its notices with.
  settings.noticeGlyphs = machine::vgaFont8x16;
  testing_support::Clocked<host::SdlHost> host("Kopflos", host::DisplaySettings{}, settings);
  const std::vector<uint8_t> pixels = sdl_test::presentPlainFrame(host);
  testing::internal::CaptureStderr();
  // Paused, F12, and on again: all taken in one look at the queue, the shot while paused.
  sdl_test::pushStroke(SDLK_PAUSE, SDL_SCANCODE_PAUSE);
  sdl_test::pushStroke(SDLK_F12, SDL_SCANCODE_F12);
  sdl_test::pushStroke(SDLK_PAUSE, SDL_SCANCODE_PAUSE);
  // Pause, like F12, is not passed on to the program.
  EXPECT_EQ(sdl_test::takeKeys(host, 0.01), std::vector<sdl_test::Key>{});
  const std::string standardError = testing::internal::GetCapturedStderr();
  const std::vector<fs::path> files = savedFiles(standardError);
  ASSERT_EQ(files.size(), 1u) << standardError;
  const testing_support::IndexedImage image = testing_support::readIndexedPng(files[0]);
  // Equal to what the program drew, so no notice got into the file.
  EXPECT_TRUE(image.pixels == pixels);
  // The window shows where the shot went, in the picture's top left corner, and the picture
  // elsewhere.
  SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(host.windowId()));
  ASSERT_NE(surface, nullptr);
  const auto rgbAt = [surface](int x, int y) {
    // `pitch` is in bytes and a texel takes four, hence the division; this holds only for a window
    // surface of 32-bit pixels.
    const uint32_t texel =
        static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    uint8_t red = 0, green = 0, blue = 0;
    SDL_GetRGB(texel, surface->format, &red, &green, &blue);
    return std::array<uint8_t, 3>{red, green, blue};
  };
  // This point lies on the notice, near the picture's corner, and shows its first shade; the
  // centre below has to keep the plain frame's colour.
  EXPECT_EQ(rgbAt(10, 10), host::sdl::noticeShadeRgb[0]);
  EXPECT_EQ(rgbAt(surface->w / 2, surface->h / 2),
            (std::array<uint8_t, 3>{sdl_test::plainRed, 0, 0}));
  // The text is looked up in the player's language, as the title is, so the test doesn't depend on
  // the language of the machine it runs on.
  const host::NoticeTexts& texts = host::sdl::noticeTextsIn(host::sdl::playerLanguage());
  EXPECT_EQ(
      SDL_GetWindowTitle(SDL_GetWindowFromID(host.windowId())),
      "Kopflos - " + host::sdl::filledIn(texts.screenshot, "file",
                                         "~/Pictures/Kopflos/" + files[0].filename().string()));
}

}  // namespace notice
