// The game's data files, and the line that says a data folder holds none of them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The line to print before a run in `folder` when none of the game's six data files is there (an
// executable copied away from its data, a wrong --data); none when at least one is.
std::optional<std::string> noDataFilesLine(const std::filesystem::path& folder);
