// Running the real asset generator from a test, into a scratch directory.
#pragma once

#include <filesystem>
#include <string>

namespace assettest {

// A fresh, empty directory under the system's temporary directory.
std::filesystem::path makeTemporaryDirectory();

// The generator's exit status for `arguments` (-1 if it did not exit normally); its messages go
// to `errorFile`.
int runGenerator(const std::string& arguments, const std::filesystem::path& errorFile);

// `path` in single quotes, as one word of runGenerator's arguments.
std::string quoted(const std::filesystem::path& path);

}  // namespace assettest
