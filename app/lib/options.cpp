// Parsing of the command line.
#include "app/lib/options.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/time_of_day.h"
#include "host/window_options.h"

namespace {

// Reads "PORT,DMA": a port of hexadecimal digits alone (no 0x, sign or space, which strtol
// would take) and a DMA channel digit 0 to 7.
bool parseCard(const std::string& text, int& port, int& dma) {
  // The comma's place fixes the whole shape: at least one digit before it and exactly one
  // character after it. For "220,1" the comma is at 3 and the size is 5; "220,10" has size 6 and
  // is refused, and so is "220,".
  const size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0 || text.size() != comma + 2) return false;
  long parsedPort = 0;
  for (size_t at = 0; at < comma; ++at) {
    const char digit = text[at];
    if (!std::isxdigit(static_cast<unsigned char>(digit))) return false;
    // isxdigit has let only 0-9, a-f and A-F through, and the letters lie above '9' in ASCII.
    // "2A0" builds up as 2, then 2 * 16 + 10 = 42, then 42 * 16 + 0 = 672, which is 2A0h.
    const int value = digit <= '9' ? digit - '0' : std::tolower(digit) - 'a' + 10;
    parsedPort = parsedPort * 16 + value;
    // Stopping inside the loop keeps a long run of digits from overflowing the number: it is at
    // most FF0h before each multiplication. Leading zeros do no harm.
    if (parsedPort > 0xFF0) return false;
  }
  const char channel = text[comma + 1];
  if (channel < '0' || channel > '7') return false;
  // The lower bound has to wait for the last digit, since 220 passes through 2 and 22 on its way.
  // Of the ports below the VGA's, 3B0 is the last that passes the next test, as its range ends at
  // 3BF.
  if (parsedPort < 0x100 || parsedPort > 0xFF0) return false;
  // The card's sixteen ports must not lie on the VGA's (3C0h to 3DFh).
  if (parsedPort + 0xF >= 0x3C0 && parsedPort <= 0x3DF) return false;
  // Both results are written only after every check, so a refused text leaves the caller's port
  // and channel as they were.
  port = static_cast<int>(parsedPort);
  dma = channel - '0';
  return true;
}

}  // namespace

// Reads the words from left to right and stops at the first error; where an option is repeated,
// the later one wins. Rules between options are checked after the loop, so their order on the
// command line does not matter. With an error set, the options may be half filled, so callers look
// at the error first.
ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  Options& options = parsed.options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // Takes the word after the option as its value and moves `i` onto it, so that the loop does
    // not read it as an option. The value may begin with a dash, which lets "-" through as a
    // script path. On false the error is already set and the caller only has to leave the loop.
    auto value = [&](std::string& into) {
      if (i + 1 >= arguments.size()) {
        parsed.error = "option " + word + " needs a value";
        return false;
      }
      // An empty value was taken as none at all, so the default was used without a word.
      if (arguments[i + 1].empty()) {
        parsed.error = "option " + word + " has an empty value";
        return false;
      }
      into = arguments[++i];
      return true;
    };
    std::string text;
    if (word == "--help" || word == "-h") {
      // Reading goes on, so a bad option after this one is still an error.
      options.help = true;
    } else if (word == "--version") {
      options.version = true;
    } else if (word == "--headless") {
      options.headless = true;
    } else if (word == "--script") {
      if (!value(options.scriptPath)) break;
    } else if (word == "--shots") {
      if (!value(options.shotsDir)) break;
    } else if (word == "--transcript") {
      if (!value(options.transcriptPath)) break;
    } else if (word == "--audio") {
      if (!value(options.audioDir)) break;
    } else if (word == "--ports") {
      if (!value(options.portTracePath)) break;
    } else if (word == "--record") {
      if (!value(options.recordPath)) break;
    } else if (word == "--replay") {
      if (!value(options.replayPath)) break;
    } else if (word == "--data") {
      if (!value(options.dataDir)) break;
    } else if (word == "--clock") {
      if (!value(text)) break;
      options.clockSeconds = host::parseTimeOfDay(text);
      if (!options.clockSeconds) {
        parsed.error = "--clock wants HH:MM:SS.ss, not '" + text + "'";
        break;
      }
    } else if (word == "--card") {
      if (!value(text)) break;
      if (!parseCard(text, options.cardPort, options.cardDma)) {
        parsed.error =
            "--card wants PORT,DMA (a hexadecimal port 100-FF0 off the VGA's 3C0-3DF, a channel "
            "0-7), not '" +
            text + "'";
        break;
      }
      // Only the flag is shared with --no-card, so the last of the two decides: "--no-card --card
      // 240,3" has a card, while the other order has none.
      options.cardPresent = true;
    } else if (word == "--scale") {
      if (!value(text)) break;
      const auto scaling = host::scalingNamed(text);
      if (!scaling) {
        parsed.error = "--scale wants sharp, integer or smooth, not '" + text + "'";
        break;
      }
      options.scaling = *scaling;
    } else if (word == "--fullscreen" || word == "--window") {
      // Three states: true, false for --window, and unset, which leaves the settings file's choice
      // standing.
      options.fullscreen = word == "--fullscreen";
    } else if (word == "--volume") {
      if (!value(text)) break;
      options.volumePercent = host::volumePercentNamed(text);
      // Tests whether a number was read, not its value, so a volume of 0 is accepted.
      if (!options.volumePercent) {
        parsed.error = "--volume wants a whole number from 0 to 100, not '" + text + "'";
        break;
      }
    } else if (word == "--mute") {
      options.muted = true;
    } else if (word == "--no-card") {
      options.cardPresent = false;
    } else {
      // Words without dashes end up here too, as there are no positional arguments.
      parsed.error = "unknown option '" + word + "' (see kopflos --help)";
      break;
    }
  }
  if (parsed.error.empty() && !options.headless) {
    for (const std::string* headlessOnly :
         {&options.scriptPath, &options.shotsDir, &options.audioDir, &options.portTracePath}) {
      // An empty path means the option was not given, which holds because `value` refuses empty
      // values.
      if (!headlessOnly->empty()) {
        parsed.error = "--script, --shots, --audio and --ports need --headless";
        break;
      }
    }
  }
  // Each check runs only while no error is set, so the first one found is the one reported.
  if (parsed.error.empty() && options.headless &&
      !(options.recordPath.empty() && options.replayPath.empty())) {
    parsed.error =
        "--record and --replay are for the window (a recording replays headless with "
        "--script)";
  }
  // Presence counts here, so --window is refused as well although it stores false.
  if (parsed.error.empty() && options.headless &&
      (options.fullscreen || options.volumePercent || options.muted)) {
    parsed.error = "--fullscreen, --window, --volume and --mute are for the window";
  }
  if (parsed.error.empty() && !options.recordPath.empty() && !options.replayPath.empty()) {
    parsed.error = "--record and --replay cannot go together";
  }
  return parsed;
}

// An option added to parseOptions needs its row here by hand. The defaults are copies too: 220,1
// stands in Options and noon in makeHeadlessSession.
std::string helpText() {
  return "Usage: kopflos [options]\n"
         "Plays Kopflos in a window; with --headless, runs it without one from a key script.\n"
         "\n"
         "  --headless            no window and no sound device: a virtual clock and a key script\n"
         "  --script FILE         key script for --headless ('-' reads standard input as needed)\n"
         "  --shots DIR           where the script's shot: words write PNG files\n"
         "  --transcript FILE     one line per printed text: row,column,colour: text (the window\n"
         "                        too)\n"
         "  --record FILE         the window's session as a script that --script replays\n"
         "  --replay FILE         plays a recording back in the window in real time\n"
         "  --audio DIR           one WAV file per sound the card played (01.wav, 02.wav, ...)\n"
         "  --ports FILE          every I/O port access the program made\n"
         "  --clock HH:MM:SS.ss   time of day at start (headless default 12:00:00)\n"
         "  --data DIR            the directory the game runs in (default: its data directory)\n"
         "  --card PORT,DMA       the emulated sound card's port and DMA channel (default 220,1)\n"
         "  --no-card             no sound card at all\n"
         "  --scale HOW           the window's scaling: sharp (default: whole-number upscale,\n"
         "                        then one smooth scale to 4:3), integer (whole multiples only,\n"
         "                        black borders), smooth (one smooth scale); --headless ignores "
         "it\n"
         "  --fullscreen          the window fills the screen (--window: it does not)\n"
         "  --volume PERCENT      the sound's volume, 0 to 100\n"
         "  --mute                no sound\n"
         "  --version             the version of Kopflos\n"
         "  --help                this text\n"
         "\n"
         "The window's settings are kept in $XDG_CONFIG_HOME/kopflos/settings.ini (else\n"
         "~/.config/kopflos/settings.ini) as the player changes them in the window; --fullscreen,\n"
         "--window, --scale, --volume and --mute set them for one run and are not saved.\n"
         "\n"
         "The window's own keys: Alt+Enter window or full screen, F12 screenshot, Alt+M sound off\n"
         "and on, Alt+minus and Alt+plus volume, Pause or Alt+P pause, and Tab, held, fast\n"
         "forward (the game runs up to eight times as fast, silent; recordings are the same).\n"
         "\n"
         "Script words: a key (a character, or <up> <down> <left> <right> <esc> <space> <enter>),\n"
         "wait:SECONDS, hold:KEY:SECONDS, shot:NAME; '#' starts a comment. A recording adds\n"
         "recording:N and clock:HH:MM:SS.ss at its start and STEPS+KEY, STEPS-KEY (a key down or\n"
         "up STEPS milliseconds after the event before).\n"
         "Exit status: the program's own (0), 1 after a runtime error or when a file cannot be\n"
         "written, 2 for bad options or a bad script, 3 when the script ran out while the program\n"
         "waited for input, 128 plus the signal's number after SIGINT, SIGTERM or SIGHUP.\n"
         "\n"
         "More in the manual page (man kopflos; in a build, man -M build/man kopflos) and in the\n"
         "docs/ folder of the sources (docs/scripts-and-recordings.md: every option and word).\n";
}

// Starting from a std::string makes each + append text. The line end belongs here because
// printText writes the text with fputs, which adds none.
std::string versionText() {
  return std::string("kopflos ") + KOPFLOS_VERSION + "\n";
}
