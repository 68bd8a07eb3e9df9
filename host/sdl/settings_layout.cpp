// The settings file's layout: its sections and keys, each setting's text and how it is read.
#include "host/sdl/settings_layout.h"

#include <array>
#include <cctype>
#include <charconv>

#include "host/pc_keys.h"
#include "host/sdl/settings_file.h"

namespace host::sdl {

std::string lowered(std::string_view text) {
  std::string low(text);
  // std::tolower is undefined for a negative value other than EOF, so a char above 0x7F has to
  // pass through unsigned char first.
  for (char& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return low;
}

std::string quoted(std::string_view value) {
  return "'" + printableWord(value) + "'";
}

namespace {

constexpr int minWindowSide = 200;
constexpr int maxWindowSide = 16384;

// The pad controls' keys in the file, in the order of PadControl.
constexpr std::array<std::string_view, padControlCount> padControlNames = {
    "a", "b", "x", "y", "start", "back", "up", "down", "left", "right"};

// A whole number of digits alone, no sign and no blanks.
std::optional<int> wholeNumber(std::string_view text) {
  int number = 0;
  const char* end = text.data() + text.size();
  // from_chars would take a leading minus, so "-5" is stopped here; the empty check comes first
  // because front() needs a character.
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  // A number too big for int comes back as an error, and "640px" parses as 640 but stops before
  // the end, so both are refused.
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// Anything but these eight words, in whatever case, gives nothing, so the caller can report it and
// keep the old value.
std::optional<bool> booleanNamed(std::string_view text) {
  const std::string low = lowered(text);
  if (low == "true" || low == "yes" || low == "on" || low == "1") return true;
  if (low == "false" || low == "no" || low == "off" || low == "0") return false;
  return std::nullopt;
}

// Both functions work through the member pointer, so one builder serves every true/false setting.
// The key is held as a view inside the reader, so it must outlive the Setting; string literals do.
// A file that says "Yes" is written back as "true".
Setting flag(std::string_view section, std::string_view key, bool PlayerSettings::*member) {
  return {section, key,
          [member](const PlayerSettings& settings) { return settings.*member ? "true" : "false"; },
          [key, member](PlayerSettings& settings,
                        std::string_view value) -> std::optional<std::string> {
            const std::optional<bool> on = booleanNamed(value);
            if (!on) return std::string(key) + " wants true or false, not " + quoted(value);
            settings.*member = *on;
            return std::nullopt;
          }};
}

Setting windowSize() {
  return {"window", "size",
          [](const PlayerSettings& settings) {
            // Only two zeros mean auto. A single zero side gives text such as "0x720", which the
            // reader below refuses.
            if (settings.windowWidth == 0 && settings.windowHeight == 0) return std::string("auto");
            return std::to_string(settings.windowWidth) + "x" +
                   std::to_string(settings.windowHeight);
          },
          [](PlayerSettings& settings, std::string_view value) -> std::optional<std::string> {
            if (lowered(value) == "auto") {
              settings.windowWidth = settings.windowHeight = 0;
              return std::nullopt;
            }
            // "1280x720" splits at index 4 into "1280" and "720". Without an x the whole text is
            // taken as the width and the height stays empty, so it is refused; "1280x720x2" fails
            // because its height part is "720x2".
            const auto by = value.find_first_of("xX");
            const auto width = wholeNumber(value.substr(0, by));
            const auto height =
                by == std::string_view::npos ? std::nullopt : wholeNumber(value.substr(by + 1));
            // Both limits are allowed values. An empty side fails too, so the two sides are
            // dereferenced below only when they hold numbers, and neither is stored unless both
            // fit.
            const auto fits = [](std::optional<int> side) {
              return side && *side >= minWindowSide && *side <= maxWindowSide;
            };
            if (!fits(width) || !fits(height)) {
              return "size wants auto or WIDTHxHEIGHT (each " + std::to_string(minWindowSide) +
                     " to " + std::to_string(maxWindowSide) + "), not " + quoted(value);
            }
            settings.windowWidth = *width;
            settings.windowHeight = *height;
            return std::nullopt;
          }};
}

Setting scale() {
  return {"window", "scale",
          [](const PlayerSettings& settings) { return std::string(scalingName(settings.scaling)); },
          [](PlayerSettings& settings, std::string_view value) -> std::optional<std::string> {
            const std::optional<Scaling> scaling = scalingNamed(value);
            if (!scaling) return "scale wants sharp, integer or smooth, not " + quoted(value);
            settings.scaling = *scaling;
            return std::nullopt;
          }};
}

Setting volume() {
  return {"sound", "volume",
          [](const PlayerSettings& settings) { return std::to_string(settings.volumePercent); },
          [](PlayerSettings& settings, std::string_view value) -> std::optional<std::string> {
            const std::optional<int> percent = volumePercentNamed(value);
            if (!percent) return "volume wants a whole number from 0 to 100, not " + quoted(value);
            settings.volumePercent = *percent;
            return std::nullopt;
          }};
}

// The control indexes both padControlNames and padKeys, so it must lie from 0 to padControlCount -
// 1. It is captured by value because the functions outlive this call.
Setting padKey(int control) {
  return {
      "gamepad", padControlNames[control],
      [control](const PlayerSettings& settings) {
        const std::string& name = settings.padKeys[control];
        // inih takes " ;" for the start of a comment, so ';' is written by its BIOS word.
        return name == ";" ? std::string("<273B>") : name;
      },
      [control](PlayerSettings& settings, std::string_view value) -> std::optional<std::string> {
        const std::optional<uint16_t> word = scriptKeyWord(value);
        if (!word) {
          return std::string(padControlNames[control]) +
                 " wants a key as scripts name it (a character, <space>, <esc>, <enter>, "
                 "<up>, ...), not " +
                 quoted(value);
        }
        // One name for each key, so the window and the file agree on how a key is spelt.
        settings.padKeys[control] = scriptKeyName(*word);
        return std::nullopt;
      }};
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the reference stays good. The
// order here is the order of the written file.
const std::vector<Setting>& settingsLayout() {
  static const std::vector<Setting> settings = [] {
    std::vector<Setting> all = {
        flag("window", "fullscreen", &PlayerSettings::fullscreen),
        windowSize(),
        scale(),
        volume(),
        flag("sound", "mute", &PlayerSettings::muted),
        flag("pause", "on-focus-loss", &PlayerSettings::pauseOnFocusLoss),
    };
    for (int control = 0; control < padControlCount; ++control) all.push_back(padKey(control));
    return all;
  }();
  return settings;
}

// The same settings must give the same text: updateSettingsFile compares two of these results to
// decide whether a write is needed.
std::string settingsText(const PlayerSettings& settings) {
  std::string text =
      "# Kopflos: the window's settings, written whole whenever a setting is changed in the "
      "window.\n"
      "# fullscreen, mute, on-focus-loss: true or false; size: auto or WIDTHxHEIGHT;\n"
      "# scale: sharp, integer or smooth; volume: 0 to 100; gamepad: keys as scripts name them.\n";
  std::string_view section;
  for (const Setting& setting : settingsLayout()) {
    // A heading is written when the section differs from the previous setting's, so a section
    // split up in the layout would get its heading twice.
    if (setting.section != section) {
      section = setting.section;
      text += "\n[" + std::string(section) + "]\n";
    }
    text += std::string(setting.key) + " = " + setting.text(settings) + "\n";
  }
  return text;
}

// Carries over only what differs between before and after. With volume 50 before and 70 after, a
// saved file with volume 30 and mute on ends with volume 70 and mute still on, so another window's
// change to mute survives.
PlayerSettings withChanges(PlayerSettings saved, const PlayerSettings& before,
                           const PlayerSettings& after) {
  for (const Setting& setting : settingsLayout()) {
    // Settings are compared by their file text, and that same text is what gets read into the
    // saved copy.
    const std::string changed = setting.text(after);
    // A changed value the file cannot hold (no key, a volume past 100) leaves the saved one.
    if (changed != setting.text(before)) (void)setting.read(saved, changed);
  }
  return saved;
}

}  // namespace host::sdl
