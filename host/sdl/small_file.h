// Reading the user's small text files (the settings file, user-dirs.dirs) so that no file can
// hold the window up: a regular file only, of a bounded size, never waiting on a FIFO or device.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace host::sdl {

// What reading a small file gave: its text, or why there is none.
struct SmallFileText {
  std::optional<std::string> text;  // none when the file is missing or cannot be read
  std::string problem;              // why it cannot be read; empty when it is just missing
};

// The text of the regular file at `path` (links followed) if it holds at most `maxBytes`.
SmallFileText readSmallFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace host::sdl
