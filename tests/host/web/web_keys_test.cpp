// Tests of the web page's key mapping: a browser keyboard event as the PC's BIOS buffer word.
#include "host/web/web_keys.h"

#include <gtest/gtest.h>

#include <optional>

#include "host/pc_keys.h"

namespace host::web {
namespace {

// Runs a table of browser key events through biosWordForPageKey and compares each result with a
// written-out buffer word, or with none where the key should be ignored. The rows pair the key's
// meaning with its physical place, because layouts and Num Lock make the two disagree, and show
// that Ctrl and Alt drop letters and digits but keep Esc, Enter and the cursor keys.
struct KeyCase {
  const char* what;
  // The key's value, then its physical code, then whether Ctrl and Alt are held; most rows leave
  // the last two out.
  PageKey event;
  // Empty when the key puts nothing in the buffer.
  std::optional<uint16_t> word;
};

// For "j" the word 0x246A is scan code 0x24 and character 0x6A; Shift changes only the low byte,
// to 0x4A. "z" typed on KeyY gives 0x2C, the scan code of Z, while "&" on Digit1 still gives 0x31,
// the character 1.
TEST(WebKeys, EachPageKeyGivesTheWordThePcWouldBufferOrNone) {
  // Words written out (scan code high, character low) so a slip in pc_keys shows here too.
  const KeyCase cases[] = {
      {"letter", {"j", "KeyJ"}, 0x246A},
      {"letter with Shift or Caps Lock", {"J", "KeyJ"}, 0x244A},
      {"German layout: the letter made, not the place", {"z", "KeyY"}, 0x2C7A},
      {"digit row", {"1", "Digit1"}, 0x0231},
      {"digit row, zero", {"0", "Digit0"}, 0x0B30},
      {"AZERTY digit row unshifted still means its digit", {"&", "Digit1"}, 0x0231},
      {"AZERTY digit row shifted", {"1", "Digit1"}, 0x0231},
      {"keypad digit with Num Lock on", {"8", "Numpad8"}, 0x4838},
      {"keypad zero with Num Lock on", {"0", "Numpad0"}, 0x5230},
      {"keypad digit is not the digit row's", {"1", "Numpad1"}, 0x4F31},
      {"keypad with Num Lock off is a cursor key", {"ArrowUp", "Numpad8"}, keyUp},
      {"keypad with Num Lock off, no cursor", {"Clear", "Numpad5"}, std::nullopt},
      {"keypad End is not the digit row", {"End", "Numpad1"}, std::nullopt},
      {"keypad Enter", {"Enter", "NumpadEnter"}, keyEnter},
      {"cursor up", {"ArrowUp", "ArrowUp"}, keyUp},
      {"cursor down", {"ArrowDown", "ArrowDown"}, keyDown},
      {"cursor left", {"ArrowLeft", "ArrowLeft"}, keyLeft},
      {"cursor right", {"ArrowRight", "ArrowRight"}, keyRight},
      {"Esc", {"Escape", "Escape"}, keyEsc},
      {"Enter", {"Enter", "Enter"}, keyEnter},
      {"space", {" ", "Space"}, keySpace},
      {"Ctrl suppresses a letter", {"j", "KeyJ", true, false}, std::nullopt},
      {"Alt suppresses a digit", {"1", "Digit1", false, true}, std::nullopt},
      {"Ctrl suppresses the AZERTY digit row", {"&", "Digit1", true, false}, std::nullopt},
      {"Ctrl keeps Esc", {"Escape", "Escape", true, false}, keyEsc},
      {"Alt keeps Enter", {"Enter", "Enter", false, true}, keyEnter},
      {"Ctrl keeps a cursor key", {"ArrowLeft", "ArrowLeft", true, false}, keyLeft},
      {"Shift alone", {"Shift", "ShiftLeft"}, std::nullopt},
      {"function key", {"F5", "F5"}, std::nullopt},
      {"letter beyond ASCII", {"ä", "Quote"}, std::nullopt},
      {"symbol off the digit row", {"-", "Minus"}, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    // Names the row in a failure; the loop goes on to the remaining rows.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(biosWordForPageKey(c.event), c.word);
  }
}

}  // namespace
}  // namespace host::web
